/*
 * Carries pictures, text and object references between the program and the system clipboard.
 * Outgoing pictures are first built in memory as bottom-up bitmaps, whole or in bands, then put up
 * beside a private tagged block that marks them as the program's own. Incoming ones are fetched as
 * a bitmap or, failing that, as an offered file, and go to the decoders with the caller's gate.
 * Clipboard calls run inside a CClipboardBracket, and brackets must nest: putting or weighing a
 * picture reaches for the private block while the clipboard is already open.
 */
#include "commands/clipboard_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "commands/command_texts.h"
#include "document/document_growth.h"
#include "formats/images/picture_failure.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/little_endian.h"
#include "support/memory_budget.h"
#include "support/message_catalogue.h"

namespace tavu {

CClipboardBracket::CClipboardBracket() : open(platform::OpenClipboard()) {}

// Covers the early returns; a bracket already closed by Close() has open false, so the clipboard
// is not closed twice.
CClipboardBracket::~CClipboardBracket() {
    if (open) platform::CloseClipboard();
}

// Closes early for callers that need the result, which the destructor would drop. False also when
// the clipboard was never opened.
bool CClipboardBracket::Close() {
    const bool ok = open && platform::CloseClipboard();
    open = false;
    return ok;
}

namespace {

constexpr char kMagic[4] = {'T', 'A', 'V', 'U'};
// The rows of a picture made for the clipboard band by band: one row of tiles.
constexpr int32_t kDibBandRows = 128;

// Assembled byte by byte, lowest first, so neither the host's byte order nor the alignment of p
// matters: 78 56 34 12 reads as 0x12345678.
uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// A zeroed bitmap block of the grid's size with its header and palette written; rows start at
// *bits. Empty when the size does not fit a bitmap.
std::vector<uint8_t> NewDib(int32_t width, int32_t height, int bitCount, int32_t paletteCount, int64_t* stride,
                            uint8_t** bits) {
    *stride = platform::DibRowStride(width, bitCount);
    const int64_t imageBytes = *stride * height;
    const int64_t total = int64_t(platform::kDibInfoHeaderSize) + 4 * paletteCount + imageBytes;
    // The sizes are summed in 64 bits, so an oversized picture is refused here instead of wrapping
    // in the 32-bit header fields. *bits stays unset on this path, so callers test for an empty
    // block before using it.
    if (width <= 0 || height <= 0 || total > (int64_t(1) << 31)) return {};
    std::vector<uint8_t> block(size_t(total), 0);
    platform::DibInfoHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = uint16_t(bitCount);
    h.sizeImage = uint32_t(imageBytes);
    h.clrUsed = h.clrImportant = uint32_t(paletteCount);
    platform::WriteDibInfoHeader(h, block.data());
    *bits = block.data() + platform::kDibInfoHeaderSize + 4 * paletteCount;
    // The returned vector keeps its heap buffer, so *bits still points into it at the caller.
    return block;
}

// A picture that could not be built is refused before the clipboard is emptied, so the previous
// contents survive that case.
bool PutDibWithMarker(std::vector<uint8_t>&& dib) {
    CClipboardBracket bracket;
    if (!bracket.open || dib.empty()) return false;
    platform::EmptyClipboard();
    if (!platform::SetClipboardData(platform::kClipboardDib, std::move(dib))) return false;
    TClipHeader marker;
    marker.tag = kClipTagImage;
    // Must follow the emptying, and passes emptyFirst as false, or the bitmap just put would be
    // dropped. The result is not part of the return value: without the marker the picture counts
    // as foreign when read back.
    SetClipboardBlock(marker, nullptr, false);
    return bracket.Close();
}

// How each depth writes a pixel of a grid into a bitmap row: 32 bits as stored, 8 bits as palette
// indices (grey 255 - v), 1 bit with a set pixel written 0 (black) into a zeroed row.
void PutRow(const CImageTile32& grid, int32_t y, int32_t width, uint8_t* row) {
    for (int32_t x = 0; x < width; ++x) Store32(row + 4 * x, grid.GetPixel(x, y));
}
void PutRow(const CImageTile8& grid, int32_t y, int32_t width, uint8_t* row) {
    for (int32_t x = 0; x < width; ++x) row[x] = grid.GetPixel(x, y);
}
// The leftmost pixel is the top bit of its byte: an unset pixel at x = 10 sets 0x20 in byte 1.
// Bits are only ever added, so the row must arrive zeroed, and the padding stays zero.
void PutRow(const CImageTile1& grid, int32_t y, int32_t width, uint8_t* row) {
    for (int32_t x = 0; x < width; ++x)
        if (!grid.GetPixel(x, y)) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
}

// A zeroed bitmap of the depth with its palette: 256 greys for 8 bits, black and white for 1 bit.
std::vector<uint8_t> NewDibOfDepth(int32_t width, int32_t height, int bits, int64_t* stride, uint8_t** rows) {
    const int32_t palette = bits == 8 ? 256 : bits == 1 ? 2 : 0;
    std::vector<uint8_t> dib = NewDib(width, height, bits, palette, stride, rows);
    if (dib.empty()) return dib;
    uint8_t* entries = dib.data() + platform::kDibInfoHeaderSize;
    if (bits == 8)
        for (int i = 0; i < 256; ++i)
            entries[4 * i] = entries[4 * i + 1] = entries[4 * i + 2] = uint8_t(255 - i);
    if (bits == 1) entries[4] = entries[5] = entries[6] = 255;  // entry 0 black, entry 1 white
    return dib;
}

template <class TGrid>
std::vector<uint8_t> DibFromTiles(const TGrid& grid) {
    int64_t stride;
    uint8_t* bits;
    const int32_t w = int32_t(grid.width), h = int32_t(grid.height);
    std::vector<uint8_t> dib = NewDibOfDepth(w, h, TGrid::kBitsPerPixel, &stride, &bits);
    if (dib.empty()) return dib;
    // A positive header height means the bottom row comes first, so with h = 3 the grid's row 0
    // lands in the block's row 2.
    for (int32_t y = 0; y < h; ++y) PutRow(grid, y, w, bits + (int64_t(h) - 1 - y) * stride);
    return dib;
}

// Needs only one band of tiles at a time beside the finished block. The callback receives a grid
// of full width and the picture row its first row stands for. A height of 300 gives bands at 0,
// 128 and 256, the last of 44 rows. A size that fits no bitmap returns an empty block, while a
// band that cannot be allocated throws.
template <class TGrid>
std::vector<uint8_t> DibInBands(int32_t width, int32_t height,
                                const std::function<void(TGrid*, int32_t)>& band) {
    int64_t stride;
    uint8_t* bits;
    std::vector<uint8_t> dib = NewDibOfDepth(width, height, TGrid::kBitsPerPixel, &stride, &bits);
    if (dib.empty()) return dib;
    for (int32_t top = 0; top < height; top += kDibBandRows) {
        const int32_t rows = std::min(kDibBandRows, height - top);
        // Made anew for each pass, so the tiles of one band are released before the next is
        // allocated and nothing drawn carries over.
        TGrid grid;
        if (!grid.Resize(width, rows)) throw std::bad_alloc();
        band(&grid, top);
        for (int32_t y = 0; y < rows; ++y)
            PutRow(grid, y, width, bits + (int64_t(height) - 1 - top - y) * stride);
    }
    return dib;
}

}  // namespace

// Stamps each new header, so a block written from it passes the comparison in GetClipboardBlock.
TClipHeader::TClipHeader() {
    std::memcpy(magic, kMagic, 4);
}

// With emptyFirst the block replaces everything on the clipboard; without it, it joins the formats
// already put. The payload must hold header.length bytes; a null one leaves that many zeros.
bool SetClipboardBlock(const TClipHeader& header, const uint8_t* payload, bool emptyFirst) {
    CClipboardBracket bracket;
    if (!bracket.open) return false;
    if (emptyFirst) platform::EmptyClipboard();
    std::vector<uint8_t> block(kClipHeaderSize + header.length, 0);
    std::memcpy(block.data(), header.magic, 4);
    Store32(block.data() + 4, uint32_t(header.tag));
    Store32(block.data() + 8, header.length);
    if (payload && header.length) std::memcpy(block.data() + kClipHeaderSize, payload, header.length);
    // Success needs both the hand-over and the close. If the first fails, the destructor does the
    // closing.
    return platform::SetClipboardData(platform::kClipboardPrivate, block) && bracket.Close();
}

// The header is filled in before the payload is checked, so it may be changed even when this
// returns false. With a null payload the stated length goes unchecked, which is enough for reading
// the tag.
bool GetClipboardBlock(TClipHeader* header, std::vector<uint8_t>* payload) {
    CClipboardBracket bracket;
    if (!bracket.open) return false;
    std::vector<uint8_t> block;
    if (!platform::GetClipboardData(platform::kClipboardPrivate, block)) return false;
    // Another program's data under the same number is not ours.
    if (block.size() < kClipHeaderSize || std::memcmp(block.data(), kMagic, 4) != 0) return false;
    std::memcpy(header->magic, block.data(), 4);
    header->tag = int32_t(Load32(block.data() + 4));
    header->length = Load32(block.data() + 8);
    if (payload) {
        payload->clear();
        // The size test above keeps this subtraction from wrapping. A block stating 24 payload
        // bytes but carrying 2 is refused, with the payload left empty.
        if (header->length > block.size() - kClipHeaderSize) return false;
        payload->assign(block.begin() + kClipHeaderSize, block.begin() + kClipHeaderSize + header->length);
    }
    return true;
}

void ClearClipboard() {
    CClipboardBracket bracket;
    if (bracket.open) platform::EmptyClipboard();
    bracket.Close();
}

// These named functions are the way in to the file-local templates, one for each depth. An empty
// result means that the size fits no bitmap, and PutDibWithMarker turns it into false.
std::vector<uint8_t> MakeDib32FromTiles(const CImageTile32& grid) {
    return DibFromTiles(grid);
}
std::vector<uint8_t> MakeDib8FromTiles(const CImageTile8& grid) {
    return DibFromTiles(grid);
}
std::vector<uint8_t> MakeDib1FromTiles(const CImageTile1& grid) {
    return DibFromTiles(grid);
}

std::vector<uint8_t> MakeDib32InBands(int32_t width, int32_t height,
                                      const std::function<void(CImageTile32*, int32_t)>& band) {
    return DibInBands(width, height, band);
}
std::vector<uint8_t> MakeDib8InBands(int32_t width, int32_t height,
                                     const std::function<void(CImageTile8*, int32_t)>& band) {
    return DibInBands(width, height, band);
}
std::vector<uint8_t> MakeDib1InBands(int32_t width, int32_t height,
                                     const std::function<void(CImageTile1*, int32_t)>& band) {
    return DibInBands(width, height, band);
}

bool PutDibOnClipboard(std::vector<uint8_t>&& dib) {
    return PutDibWithMarker(std::move(dib));
}

// The bitmap is built before the clipboard is opened, so other programs are not locked out while
// the rows are converted.
bool CopyTile32ToClipboard(const CImageTile32& grid) {
    return PutDibWithMarker(MakeDib32FromTiles(grid));
}
bool CopyTile8ToClipboard(const CImageTile8& grid) {
    return PutDibWithMarker(MakeDib8FromTiles(grid));
}
bool CopyTile1ToClipboard(const CImageTile1& grid) {
    return PutDibWithMarker(MakeDib1FromTiles(grid));
}

// Repeats the sum made in NewDib, with the palette sizes of NewDibOfDepth, and must change with
// them. 100 x 50 at 8 bits gives 40 + 1024 + 5000 = 6064. Negative sides count as zero, and
// nothing is refused for its size.
int64_t ClipboardPictureBytes(int32_t width, int32_t height, int bits) {
    const int64_t palette = bits == 8 ? 256 : bits == 1 ? 2 : 0;
    const int64_t dib = int64_t(platform::kDibInfoHeaderSize) + 4 * palette +
                        platform::DibRowStride(std::max(width, 0), bits) * std::max(height, 0);
    return dib;
}

int32_t CopyTextToClipboard(const std::string& text) {
    CClipboardBracket bracket;
    if (!bracket.open) return 0;
    platform::EmptyClipboard();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The terminator marks the end for readers of the text format; empty text is therefore still
    // one byte.
    bytes.push_back(0);
    return platform::SetClipboardData(platform::kClipboardText, bytes) && bracket.Close() ? 1 : 0;
}

// Decoded rows are counted without the bitmap's padding to four bytes: 10 x 3 pixels come to 120
// bytes at 32 bits, 30 at 8 and 6 at 1. Any depth other than 32 or 8 is counted as 1 bit.
int64_t ClipboardPictureDecodedBytes(int bits, int64_t w, int64_t h) {
    return bits == 32 ? w * h * 4 : bits == 8 ? w * h : (w + 7) / 8 * h;
}

void ClipboardPictureCourse(int bits, int64_t w, int64_t h, int64_t readBytes, CGrowthCourse* course) {
    // What the question's window, its surface and fonts hold while it is asked and after.
    constexpr int64_t kQuestionWindowBytes = int64_t(512) << 10;
    // Taken before the read bytes are given back, because ReadDibFromClipboard still holds its
    // block while the picture is decoded.
    course->Take(TMemoryUse{ClipboardPictureDecodedBytes(bits, w, h)});
    course->Give(readBytes);
    // Only a foreign 32-bit picture leads to the transparency question, so only that one is
    // charged for its window.
    if (bits == 32 && !IsOwnImageOnClipboard()) course->Take(kQuestionWindowBytes);
}

bool ReadDibFromBlock(const std::vector<uint8_t>& block, CImage32* image32, CImage8* image8, CImage1* image1,
                      int32_t* depth) {
    return ReadClipboardDib(block.data(), block.size(), image32, image8, image1, depth);
}

bool ReadDibFromClipboard(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth,
                          const TClipboardPictureGate& gate) {
    // Held until decoding ends, so the gate runs with the clipboard open, and the marker it may
    // look up belongs to the same contents.
    CClipboardBracket bracket;
    if (!bracket.open) return false;
    std::vector<uint8_t> block;
    if (platform::GetClipboardData(platform::kClipboardDib, block))
        return ReadClipboardDib(block.data(), block.size(), image32, image8, image1, depth, gate);
    // Another program's picture, as the file it offers.
    return ReadClipboardPictureFile(image32, image8, image1, depth, gate);
}

// Uses up the recorded reason, so a command should clear any older one before it reads, as
// CmdNewFromClipboard does. With no reason the general message is given; a memory shortage stands
// alone; any other reason follows the lead sentence after a blank line.
std::string TakeClipboardPictureRefusal() {
    const std::string why = TakePictureFailure();
    if (why.empty()) return GetMessageText(2);
    if (IsNotEnoughMemoryText(why)) return why;
    return InLanguage(kClipboardPictureUnreadable) + "\n\n" + why;
}

bool IsDibOnClipboard() {
    CClipboardBracket bracket;
    return bracket.open &&
           (platform::IsClipboardFormatAvailable(platform::kClipboardDib) || IsClipboardPictureFileOffered());
}

// Emptying the clipboard removes the marker with the picture, so another program's copy does not
// inherit it. A block with another tag, or a clipboard that cannot be opened, also answers false.
bool IsOwnImageOnClipboard() {
    TClipHeader header;
    return GetClipboardBlock(&header, nullptr) && header.tag == kClipTagImage;
}

// Four 32-bit fields, then one for each index, so two objects make 24 bytes. objectCount is the
// bound that the indices are checked against on decoding, not the number of indices, which is
// stored at offset 12.
std::vector<uint8_t> EncodeObjectRef(const TClipObjectRef& ref) {
    std::vector<uint8_t> out(16 + 4 * ref.objects.size());
    Store32(out.data(), ref.window);
    Store32(out.data() + 4, uint32_t(ref.layerIndex));
    Store32(out.data() + 8, uint32_t(ref.objectCount));
    Store32(out.data() + 12, uint32_t(ref.objects.size()));
    for (size_t i = 0; i < ref.objects.size(); ++i) Store32(out.data() + 16 + 4 * i, uint32_t(ref.objects[i]));
    return out;
}

bool DecodeObjectRef(const std::vector<uint8_t>& payload, TClipObjectRef* ref) {
    if (payload.size() < 16) return false;
    const uint32_t n = Load32(payload.data() + 12);
    // Dividing first keeps a huge count from overflowing the product. The size must then match
    // exactly: 24 bytes admit a count of 2 and nothing else.
    if (n > (payload.size() - 16) / 4 || payload.size() != 16 + size_t(n) * 4) return false;
    ref->window = Load32(payload.data());
    ref->layerIndex = int32_t(Load32(payload.data() + 4));
    ref->objectCount = int32_t(Load32(payload.data() + 8));
    ref->objects.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t index = int32_t(Load32(payload.data() + 16 + 4 * i));
        // With an objectCount of 5 the indices 0 to 4 pass; a zero or negative count admits none.
        // By now ref is partly overwritten, so it is usable only after a true return.
        if (index < 0 || index >= ref->objectCount) return false;
        ref->objects[i] = index;
    }
    return true;
}

}  // namespace tavu
