/*
 * Reads and writes TGA pictures over stdio streams, keeping pixels as the file stores them: row
 * order, channel order and colour map indices stay untouched until a caller asks for an address,
 * an unpacked colour or an expanded map. Reading checks the header field by field, weighs the
 * claimed size against the bytes left and allocates only then; writing runs the same checks
 * between its own writes. Results are kTga codes, and the tests of the form "if (c = Check...)"
 * rely on kTgaOk being zero. A record filled by reading owns malloc blocks that TgaFree releases,
 * while one set up by TgaInitHeader only borrows its pixels.
 */
#include "formats/images/tga_codec.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/images/write_pieces.h"
#include "image/ordered_pieces.h"
#include "image/picture_limits.h"
#include "platform/fs_save_file.h"
#include "platform/memory_backstop.h"

namespace tavu {

namespace {

// Bits 4 and 5 of the image descriptor give the pixel order; its low four bits hold the number of
// alpha bits.
constexpr uint8_t kDescriptorRightToLeft = 0x10;
constexpr uint8_t kDescriptorTopToBottom = 0x20;
// 17 characters without the terminator, which is the count TgaWrite copies into the footer.
constexpr char kSignature[] = "TRUEVISION-XFILE.";

bool Read8(std::FILE* f, uint8_t* v) {
    const int c = std::fgetc(f);
    if (c == EOF) return false;
    *v = uint8_t(c);
    return true;
}

// Values are low byte first whatever the host's order: bytes 0x34 0x12 give 0x1234.
bool Read16(std::FILE* f, uint16_t* v) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    *v = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool Write8(std::FILE* f, uint8_t v) { return std::fputc(v, f) != EOF; }

bool Write16(std::FILE* f, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return std::fwrite(b, 1, 2, f) == 2;
}

// Zero bytes count as written without touching `p`, which may then be null, as for a picture
// without an id.
bool WriteBytes(std::FILE* f, const uint8_t* p, size_t n) { return n == 0 || std::fwrite(p, 1, n, f) == n; }

// Bytes left in the stream after its current position; -1 when the stream cannot tell.
int64_t RemainingBytes(std::FILE* f) {
    const long here = std::ftell(f);
    // A stream that cannot seek ends here; TgaRead then skips its length test and depends on each
    // short read being noticed.
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end < here ? -1 : int64_t(end - here);
}

// Types 1, 2 and 3 are colour-mapped, true-colour and grey pictures; 9, 10 and 11 are the same
// three, run-length coded.
bool IsValidType(uint8_t type) {
    return type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
}

bool IsMappedType(uint8_t type) { return type == 1 || type == 9; }

// Multiplied in 64 bits, because two 16-bit sides can pass the 32-bit range: 65535 x 65535 is
// already over four thousand million pixels.
int64_t PixelBytes(const TgaImage* r) { return int64_t(r->width) * r->height * (r->pixelDepth / 8); }

// Releases whatever has been allocated so far, so the three pointers must be null or owned by the
// record at every call.
uint8_t Fail(TgaImage* record, uint8_t code) {
    TgaFree(record);
    return code;
}

// The header checks shared by reading and writing, in file order.
uint8_t CheckColourMapType(const TgaImage* r) { return r->colourMapType > 1 ? kTgaBadColourMapType : kTgaOk; }

// The picture type and the presence of a map must agree both ways: a mapped type needs a map, and
// other types may not carry one.
uint8_t CheckImageType(const TgaImage* r) {
    if (r->imageType == 0) return kTgaNoImageData;
    if (!IsValidType(r->imageType)) return kTgaBadImageType;
    if (IsMappedType(r->imageType) && r->colourMapType == 0) return kTgaMissingColourMap;
    if (!IsMappedType(r->imageType) && r->colourMapType == 1) return kTgaExtraneousColourMap;
    return kTgaOk;
}

// Without a map its length and entry size are ignored. With one, entries must be whole bytes, so
// that dividing the size by 8 is exact.
uint8_t CheckColourMap(const TgaImage* r) {
    if (r->colourMapType != 1) return kTgaOk;
    if (r->colourMapLength == 0) return kTgaEmptyColourMap;
    const uint8_t e = r->colourMapEntrySize;
    return e == 16 || e == 24 || e == 32 ? kTgaOk : kTgaBadColourMapDepth;
}

// Whole-byte depths of at most four bytes are assumed by the pixel arithmetic and by the run
// buffer in TgaReadRle. Mapped pictures must have one-byte indices.
uint8_t CheckDepth(const TgaImage* r) {
    const uint8_t d = r->pixelDepth;
    if (d != 8 && d != 16 && d != 24 && d != 32) return kTgaBadPixelDepth;
    return IsMappedType(r->imageType) && d != 8 ? kTgaBadPixelDepth : kTgaOk;
}

}  // namespace

uint8_t TgaRead(TgaImage* record, std::FILE* stream) {
    // Cleared before the first check because Fail frees them. Buffers the record held earlier are
    // dropped, not freed, so the caller releases those first.
    record->imageId = record->colourMap = record->pixels = nullptr;
    TgaImage& r = *record;
    if (!Read8(stream, &r.idLength) || !Read8(stream, &r.colourMapType)) return Fail(record, kTgaEndOfFile);
    if (uint8_t c = CheckColourMapType(record)) return Fail(record, c);
    if (!Read8(stream, &r.imageType)) return Fail(record, kTgaEndOfFile);
    if (uint8_t c = CheckImageType(record)) return Fail(record, c);
    if (!Read16(stream, &r.firstEntryIndex) || !Read16(stream, &r.colourMapLength) ||
        !Read8(stream, &r.colourMapEntrySize))
        return Fail(record, kTgaEndOfFile);
    if (uint8_t c = CheckColourMap(record)) return Fail(record, c);
    if (!Read16(stream, &r.xOrigin) || !Read16(stream, &r.yOrigin) || !Read16(stream, &r.width) ||
        !Read16(stream, &r.height))
        return Fail(record, kTgaEndOfFile);
    if (r.width == 0 || r.height == 0) return Fail(record, kTgaZeroDimensions);
    if (!Read8(stream, &r.pixelDepth)) return Fail(record, kTgaEndOfFile);
    if (uint8_t c = CheckDepth(record)) return Fail(record, c);
    if (!Read8(stream, &r.imageDescriptor)) return Fail(record, kTgaEndOfFile);
    if (!IsPictureSizeAllowed(r.width, r.height)) return Fail(record, kTgaOutOfMemory);

    // Nothing is allocated for data the stream does not hold.
    int64_t remaining = RemainingBytes(stream);
    // Zero without a map, even if the ignored length field says otherwise.
    const int64_t mapBytes = r.colourMapType == 1 ? int64_t(r.colourMapLength) * (r.colourMapEntrySize / 8) : 0;
    const int64_t pixelBytes = PixelBytes(record);
    const int64_t pixelCount = int64_t(r.width) * r.height;
    if (remaining >= 0) {
        const int64_t data = remaining - r.idLength - mapBytes;
        // `data` can be negative when the id and map alone exceed the stream. A packet describes
        // at most 128 pixels, so coded data can be refused early: 1000 x 1000 pixels need at least
        // 7813 bytes, as 7812 x 128 is only 999936. Uncoded pixels must be there in full.
        const bool enough = TgaIsRle(record) ? data > 0 && pixelCount <= data * 128 : data >= pixelBytes;
        if (!enough) return Fail(record, kTgaEndOfFile);
    }
    if (!PictureHoldRefusal(TgaReadingHold(record)).empty()) return Fail(record, kTgaOutOfMemory);
    if (r.idLength != 0) {
        r.imageId = static_cast<uint8_t*>(std::malloc(r.idLength));
        if (!r.imageId) return Fail(record, kTgaOutOfMemory);
        if (std::fread(r.imageId, 1, r.idLength, stream) != r.idLength) return Fail(record, kTgaEndOfFile);
    }
    if (r.colourMapType == 1) {
        const size_t entry = r.colourMapEntrySize / 8;
        // The block also has room for the entries before firstEntryIndex, left zero, so a pixel's
        // index addresses it directly. With a first index of 16 and 240 entries of 3 bytes, 768
        // bytes are allocated and 720 are read at offset 48.
        r.colourMap = static_cast<uint8_t*>(std::calloc(size_t(r.firstEntryIndex) + r.colourMapLength, entry));
        if (!r.colourMap) return Fail(record, kTgaOutOfMemory);
        if (std::fread(r.colourMap + r.firstEntryIndex * entry, 1, size_t(mapBytes), stream) != size_t(mapBytes))
            return Fail(record, kTgaEndOfFile);
    }
    if (!platform::RoomForLargeBlock(size_t(pixelBytes))) return Fail(record, kTgaOutOfMemory);
    r.pixels = static_cast<uint8_t*>(std::calloc(size_t(pixelBytes), 1));
    if (!r.pixels) return Fail(record, kTgaOutOfMemory);
    if (TgaIsRle(record)) {
        // TgaReadRle frees nothing when it fails; that is done here.
        if (uint8_t c = TgaReadRle(record, stream)) return Fail(record, c);
    } else if (std::fread(r.pixels, 1, size_t(pixelBytes), stream) != size_t(pixelBytes)) {
        return Fail(record, kTgaEndOfFile);
    }
    return kTgaOk;
}

// Uses header fields only, so it can be asked before any pixel is read. A mapped picture counts at
// the size TgaExpandColourMap grows it to: with 24-bit entries, 3 bytes a pixel instead of the 1
// byte of its index.
TPictureHold TgaReadingHold(const TgaImage* record) {
    const TgaImage& r = *record;
    const int64_t held =
        IsMappedType(r.imageType) ? std::max<int64_t>(r.colourMapEntrySize / 8, 1) : r.pixelDepth / 8;
    return {r.width, r.height, 32, false, int64_t(r.width) * r.height * held};
}

// Needs `pixels` allocated for the whole picture. Packets are counted against the picture and not
// the row, so one that continues into the next row is accepted.
uint8_t TgaReadRle(TgaImage* record, std::FILE* stream) {
    const int64_t total = int64_t(record->width) * record->height;
    const int32_t b = record->pixelDepth / 8;
    int64_t produced = 0;
    uint8_t pixel[4];
    while (produced < total) {
        uint8_t header;
        if (!Read8(stream, &header)) return kTgaEndOfFile;
        // The low seven bits hold the count less one: 0x82 is one stored pixel repeated three
        // times, 0x02 is three pixels stored in turn.
        const int32_t count = (header & 0x7F) + 1;
        // Tested before anything is copied, which keeps every packet inside the pixel buffer.
        if (produced + count > total) return kTgaCorruptRle;
        uint8_t* out = record->pixels + produced * b;
        if (header & 0x80) {
            if (std::fread(pixel, 1, size_t(b), stream) != size_t(b)) return kTgaEndOfFile;
            for (int32_t k = 0; k < count; ++k) std::memcpy(out + k * b, pixel, size_t(b));
        } else if (std::fread(out, 1, size_t(count) * b, stream) != size_t(count) * b) {
            return kTgaEndOfFile;
        }
        produced += count;
    }
    return kTgaOk;
}

// Tells whether a run packet is worth starting at `index`. For a row 5 5 7 the answer at 0 is no
// with one-byte pixels and yes with deeper ones.
bool TgaRunStartsAt(const uint8_t* row, int32_t index, int32_t length, int32_t bytes) {
    if (index >= length - 1) return false;
    const uint8_t* p = row + int64_t(index) * bytes;
    if (std::memcmp(p, p + bytes, size_t(bytes)) != 0) return false;
    // One byte a pixel needs three equal pixels to be worth a run, deeper pixels two.
    return bytes > 1 || (index < length - 2 && std::memcmp(p + bytes, p + 2 * bytes, size_t(bytes)) == 0);
}

// `run` must be TgaRunStartsAt's answer for the same index, since the first two pixels are taken
// without another look. Packets stop at 128 pixels, the most a header's seven bits can express.
int32_t TgaPacketLength(const uint8_t* row, int32_t index, int32_t length, int32_t bytes, bool run) {
    if (index == length - 1) return 1;
    // Two pixels remain: with `run` set they are equal, otherwise both are stored as they are.
    if (index == length - 2) return 2;
    const uint8_t* first = row + int64_t(index) * bytes;
    // A literal takes its second pixel untested, so A B B B in three-byte pixels becomes a literal
    // A B and a run of two B.
    int32_t k = 2;
    if (run) {
        while (index + k < length && k < 128 && std::memcmp(row + int64_t(index + k) * bytes, first, size_t(bytes)) == 0)
            ++k;
    } else {
        while (index + k < length && k < 128 && !TgaRunStartsAt(row, index + k, length, bytes)) ++k;
    }
    return k;
}

// Encodes one row and returns the bytes used; `out` needs room for TgaRleRowBound. One-byte pixels
// 4 4 4 7 8 become 0x82 4, then 0x01 7 8. No packet passes the end of the row, so rows can be
// encoded independently and joined.
int32_t TgaEncodeRleRow(const uint8_t* row, int32_t n, int32_t bytes, uint8_t* out) {
    uint8_t* at = out;
    for (int32_t i = 0; i < n;) {
        const bool run = TgaRunStartsAt(row, i, n, bytes);
        const int32_t len = TgaPacketLength(row, i, n, bytes, run);
        *at++ = uint8_t((len - 1) | (run ? 0x80 : 0));
        const size_t stored = size_t(run ? 1 : len) * size_t(bytes);
        std::memcpy(at, row + int64_t(i) * bytes, stored);
        at += stored;
        i += len;
    }
    return int32_t(at - out);
}

uint8_t TgaWriteRleRow(std::FILE* stream, const TgaImage* record, const uint8_t* row) {
    const int32_t n = record->width, b = record->pixelDepth / 8;
    std::vector<uint8_t> packets(size_t(TgaRleRowBound(n, b)));
    const int32_t size = TgaEncodeRleRow(row, n, b, packets.data());
    return WriteBytes(stream, packets.data(), size_t(size)) ? kTgaOk : kTgaWriteFailed;
}

namespace {

// The rows' packets made on the worker threads a piece of rows at a time, written in order.
bool WriteRleRows(std::FILE* stream, const TgaImage& r) {
    const int32_t n = r.width, b = r.pixelDepth / 8;
    const int64_t rowBytes = int64_t(n) * b, bound = TgaRleRowBound(n, b);
    const int32_t pieceRows = WritePieceRows(rowBytes, r.height);
    struct TSlot {
        std::vector<uint8_t> packets;
        int64_t size = 0;
    };
    // Each slot is sized for the worst case of a full piece, so encoding never has to grow a
    // buffer.
    std::vector<TSlot> slots(static_cast<size_t>(InOrderWindow()));
    for (TSlot& slot : slots) slot.packets.resize(size_t(bound * pieceRows));
    return MakeInOrder(
        (r.height + pieceRows - 1) / pieceRows, int32_t(slots.size()),
        [&](int32_t piece, int32_t s) {
            TSlot& slot = slots[size_t(s)];
            // The last piece may be shorter: 100 rows in pieces of 32 make four pieces, the last
            // holding rows 96 to 99.
            const int32_t first = piece * pieceRows, end = std::min<int32_t>(r.height, first + pieceRows);
            // Slots are reused, so the size left by an earlier piece has to go.
            slot.size = 0;
            for (int32_t y = first; y < end; ++y)
                slot.size += TgaEncodeRleRow(r.pixels + y * rowBytes, n, b, slot.packets.data() + slot.size);
        },
        [&](int32_t, int32_t s) { return WriteBytes(stream, slots[size_t(s)].packets.data(), size_t(slots[size_t(s)].size)); });
}

}  // namespace

// Checks alternate with writes, so a refused record can leave part of a header in the stream; the
// caller must throw that output away, as TgaWriteFile does.
uint8_t TgaWrite(std::FILE* stream, const TgaImage* record) {
    const TgaImage& r = *record;
    // An id length without its buffer would announce bytes that never follow.
    const uint8_t idLength = r.imageId ? r.idLength : 0;
    if (!Write8(stream, idLength)) return kTgaWriteFailed;
    if (uint8_t c = CheckColourMapType(record)) return c;
    if (!Write8(stream, r.colourMapType)) return kTgaWriteFailed;
    if (uint8_t c = CheckImageType(record)) return c;
    if (!Write8(stream, r.imageType)) return kTgaWriteFailed;
    if (uint8_t c = CheckColourMap(record)) return c;
    if (!Write16(stream, r.firstEntryIndex) || !Write16(stream, r.colourMapLength) ||
        !Write8(stream, r.colourMapEntrySize) || !Write16(stream, r.xOrigin) || !Write16(stream, r.yOrigin))
        return kTgaWriteFailed;
    if (r.width == 0 || r.height == 0) return kTgaZeroDimensions;
    if (!Write16(stream, r.width) || !Write16(stream, r.height)) return kTgaWriteFailed;
    if (uint8_t c = CheckDepth(record)) return c;
    if (!Write8(stream, r.pixelDepth) || !Write8(stream, r.imageDescriptor)) return kTgaWriteFailed;
    if (!WriteBytes(stream, r.imageId, idLength)) return kTgaWriteFailed;
    if (r.colourMapType == 1) {
        const size_t entry = r.colourMapEntrySize / 8;
        // Skips the same unused leading entries that TgaRead reserves, so colourMap must start at
        // entry 0 and not at firstEntryIndex.
        if (!r.colourMap || !WriteBytes(stream, r.colourMap + r.firstEntryIndex * entry, r.colourMapLength * entry))
            return kTgaWriteFailed;
    }
    if (!r.pixels) return kTgaWriteFailed;
    if (TgaIsRle(record)) {
        if (!WriteRleRows(stream, r)) return kTgaWriteFailed;
    } else if (!WriteBytes(stream, r.pixels, size_t(PixelBytes(record)))) {
        return kTgaWriteFailed;
    }
    // The first eight bytes are the offsets of the extension and developer areas, zero because
    // neither is written; the last byte is the zero that ends the signature.
    uint8_t footer[26] = {};
    std::memcpy(footer + 8, kSignature, 17);
    return WriteBytes(stream, footer, sizeof footer) ? kTgaOk : kTgaWriteFailed;
}

// The file is committed only once the whole picture is written; any other outcome of TgaWrite
// discards it.
uint8_t TgaWriteFile(const std::string& path, const TgaImage* record) {
    platform::SaveFile file;
    if (!file.Open(path)) return kTgaOpenFailed;
    const uint8_t code = TgaWrite(file.Stream(), record);
    if (code != kTgaOk) {
        file.Discard();
        return code;
    }
    return file.Commit() ? kTgaOk : kTgaWriteFailed;
}

// The pixels are borrowed and the const is cast away only to fit the field, so such a record must
// not reach TgaFree or TgaExpandColourMap, which would free or reallocate them. The caller still
// sets imageType.
void TgaInitHeader(TgaImage* record, const uint8_t* pixels, uint16_t width, uint16_t height, uint8_t depth) {
    *record = TgaImage();
    record->width = width;
    record->height = height;
    record->pixelDepth = depth;
    // Top-left origin, and as many alpha bits as a 32-bit pixel carries.
    record->imageDescriptor = uint8_t(kDescriptorTopToBottom | (depth == 32 ? 8 : 0));
    record->pixels = const_cast<uint8_t*>(pixels);
}

// Expects rows packed without padding, top row first, with the channels in the file's order of
// blue, green, red and alpha.
uint8_t TgaSaveRle(const std::string& path, const uint8_t* pixels, uint16_t width, uint16_t height, uint8_t depth) {
    TgaImage record;
    TgaInitHeader(&record, pixels, width, height, depth);
    record.imageType = 10;
    return TgaWriteFile(path, &record);
}

// Estimates the packet buffers of WriteRleRows from the width alone, at four bytes a pixel, the
// deepest accepted, and with no real height to limit the rows of a piece.
int64_t TgaWriterBytes(int64_t width) {
    const int64_t w = std::max<int64_t>(width, 1);
    return WriteWindowBytes(TgaRleRowBound(w, 4) * WritePieceRows(w * 4, INT32_MAX));
}

// Replaces indices by their colours within the same, enlarged block. Failures before the loop
// leave the record usable as it was.
uint8_t TgaExpandColourMap(TgaImage* record) {
    TgaImage& r = *record;
    if (!TgaIsColourMapped(record)) return kTgaNotColourMapped;
    if (r.pixelDepth != 8) return kTgaBadPixelDepth;
    const uint8_t e = r.colourMapEntrySize;
    if (e != 8 && e != 16 && e != 24 && e != 32) return kTgaBadColourMapDepth;
    if (!r.pixels || !r.colourMap) return kTgaOutOfMemory;
    const size_t c = e / 8;
    const int64_t count = int64_t(r.width) * r.height;
    if (!platform::RoomForLargeBlock(size_t(count) * c)) return kTgaOutOfMemory;
    // Kept in a separate pointer because a failed realloc leaves the old block valid and still
    // owned by the record.
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(r.pixels, size_t(count) * c));
    if (!grown) return kTgaOutOfMemory;
    r.pixels = grown;
    // Indices below firstEntryIndex pass too; in a record from TgaRead they give the zero entries
    // reserved there.
    const int32_t entries = int32_t(r.firstEntryIndex) + r.colourMapLength;
    // From the last pixel back, so that no index is overwritten before it is read.
    for (int64_t i = count - 1; i >= 0; --i) {
        // Copied out first, because the entry of pixel 0 lands on its own index. With 3-byte
        // entries pixel 5 fills bytes 15 to 17 while the unread indices lie in bytes 0 to 4.
        const uint8_t index = r.pixels[i];
        // Later pixels are already expanded by now while the header still says mapped, so after
        // this code the record is fit only for TgaFree.
        if (index >= entries) return kTgaIndexOutOfRange;
        std::memmove(r.pixels + i * int64_t(c), r.colourMap + index * c, c);
    }
    // Type 2 also replaces 9, since the pixels in memory are no longer run-length coded. Clearing
    // the map fields keeps the record acceptable to CheckImageType.
    r.imageType = 2;
    r.pixelDepth = e;
    std::free(r.colourMap);
    r.colourMap = nullptr;
    r.colourMapType = 0;
    r.firstEntryIndex = r.colourMapLength = 0;
    r.colourMapEntrySize = 0;
    return kTgaOk;
}

// Takes x and y from the top left as displayed and turns them into stored order: in a bottom-up
// picture 10 rows high, y = 0 is stored row 9.
uint8_t* TgaPixelAddress(const TgaImage* record, int32_t x, int32_t y) {
    const TgaImage& r = *record;
    // The unsigned casts turn negative coordinates into huge ones, so one comparison refuses both
    // ends.
    if (!r.pixels || uint32_t(x) >= r.width || uint32_t(y) >= r.height) return nullptr;
    if (!TgaIsTopToBottom(record)) y = r.height - 1 - y;
    if (TgaIsRightToLeft(record)) x = r.width - 1 - x;
    return r.pixels + (int64_t(y) * r.width + x) * (r.pixelDepth / 8);
}

// Any output pointer may be null, and nothing is stored for an unknown depth. An index of a mapped
// picture would come out as a grey level, so its map is expanded first.
uint8_t TgaUnpackPixel(const uint8_t* pixel, uint8_t depth, uint8_t* blue, uint8_t* green, uint8_t* red,
                       uint8_t* alpha) {
    uint8_t b, g, r, a = 255;
    switch (depth) {
        case 8:
            b = g = r = pixel[0];
            break;
        case 16: {
            // Five bits a channel, moved to the top of the byte: 0x7C00 gives red 248, green 0 and
            // blue 0. The highest bit is ignored and alpha stays 255.
            const uint32_t v = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8;
            b = uint8_t((v & 0x1F) << 3);
            g = uint8_t(((v >> 5) & 0x1F) << 3);
            r = uint8_t(((v >> 10) & 0x1F) << 3);
            break;
        }
        case 24:
            b = pixel[0];
            g = pixel[1];
            r = pixel[2];
            break;
        case 32:
            b = pixel[0];
            g = pixel[1];
            r = pixel[2];
            a = pixel[3];
            break;
        default:
            return kTgaBadPixelDepth;
    }
    if (blue) *blue = b;
    if (green) *green = g;
    if (red) *red = r;
    if (alpha) *alpha = a;
    return kTgaOk;
}

bool TgaIsColourMapped(const TgaImage* record) { return IsMappedType(record->imageType); }

bool TgaIsRle(const TgaImage* record) { return record->imageType >= 9 && record->imageType <= 11; }

bool TgaIsRightToLeft(const TgaImage* record) { return record->imageDescriptor & kDescriptorRightToLeft; }

bool TgaIsTopToBottom(const TgaImage* record) { return record->imageDescriptor & kDescriptorTopToBottom; }

// Nulling the pointers makes a second call harmless; the header fields keep their values.
void TgaFree(TgaImage* record) {
    std::free(record->imageId);
    std::free(record->colourMap);
    std::free(record->pixels);
    record->imageId = record->colourMap = record->pixels = nullptr;
}

}  // namespace tavu
