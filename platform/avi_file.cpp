/*
 * Writes an AVI file of one video stream front to back, then returns to its start to fill in the
 * sizes. The file handle and its stream handles share one reference-counted AviFile. A frame goes
 * from AVIStreamWrite, through JPEG encoding if that was chosen, to AppendChunk, which also
 * records its index entry. The header goes out just before the first chunk, so the stream
 * description, the compression and the format must be settled by then. The last release runs
 * Finish, which adds the index, writes the header again and closes the file.
 */
#include "platform/avi_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/fs_file.h"
#include "platform/jpeg_frame_codec.h"

namespace platform {

namespace {

constexpr uint32_t kChunkUncompressed = MakeFourCC('0', '0', 'd', 'b');
constexpr uint32_t kChunkCompressed = MakeFourCC('0', '0', 'd', 'c');
constexpr uint32_t kAviHasIndex = 0x10;

// One idx1 record. Finish writes the four fields in this order, 16 bytes per entry.
struct IndexEntry {
    uint32_t id;
    uint32_t flags;
    uint32_t offset;  // from the "movi" list type
    uint32_t size;
};

// A growing little-endian byte block.
class Bytes {
public:
    void U8(uint8_t v) { data_.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    // Low half first: 0x11223344 is stored as 44 33 22 11.
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void Raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data_.insert(data_.end(), b, b + n);
    }
    size_t Size() const { return data_.size(); }
    // Overwrites four bytes that must already be in the block; nothing is grown or checked here.
    void Patch32(size_t at, uint32_t v) { StoreLe32(data_.data() + at, v); }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

// Built on first use. While it holds an empty function, AVISaveOptions shows the dialog.
AviOptionsChooser& Chooser() {
    static AviOptionsChooser chooser;
    return chooser;
}

}  // namespace

class AviFile {
public:
    std::FILE* fp = nullptr;
    // One for the handle from AVIFileOpen and one for each stream handle made on the file.
    int refs = 1;
    // Set by a failed write, flush or close and not cleared again. WriteAt then refuses to write,
    // and the releases report kAviFileError.
    bool failed = false;

    bool hasStream = false;
    AviStreamInfo info;
    AviCompressOptions compression;
    bool formatSet = false;
    DibInfoHeader input;  // the format written frames arrive in
    // Row stride times height, padding included: 5 x 3 pixels at 24 bits give 16 * 3 = 48.
    int64_t inputFrameBytes = 0;

    bool headerWritten = false;
    int64_t headerSize = 0;
    int64_t moviTypePos = 0;  // file offset of the "movi" list type
    int64_t writePos = 0;
    // The lowest position still free. It is also the frame count in the headers: after writing
    // positions 0 and 3 it is 4.
    int32_t nextPosition = 0;
    uint32_t maxChunk = 0;
    std::vector<IndexEntry> index;
    std::vector<uint8_t> coded;

    bool Compressed() const { return compression.handler == kHandlerMjpg; }

    // Derives the format for the header from the input format. If none was set, the size comes
    // from the stream's frame rectangle, so a file released before that still gets a full header.
    // Motion JPEG is described as 24 bits even when the frames arrive with 32.
    DibInfoHeader StoredFormat() const {
        DibInfoHeader f = input;
        if (!formatSet) {
            f.width = info.frame.right - info.frame.left;
            f.height = info.frame.bottom - info.frame.top;
            f.bitCount = 24;
        }
        f.size = kDibInfoHeaderSize;
        if (Compressed()) {
            f.compression = kHandlerMjpg;
            f.bitCount = 24;
            f.sizeImage = uint32_t(int64_t(f.width) * f.height * 3);
        } else {
            f.compression = kDibRgb;
            f.sizeImage = uint32_t(DibRowStride(f.width, f.bitCount) * f.height);
        }
        return f;
    }

    // The headers up to and including the "movi" list type. Their size never changes, so the
    // finished numbers are written over the first ones when the file is completed.
    Bytes BuildHeader(uint32_t riffSize, uint32_t moviSize) const {
        const DibInfoHeader format = StoredFormat();
        const uint32_t frames = uint32_t(nextPosition);
        // Both numbers are divisors below, so a zero counts as 1.
        const uint32_t rate = info.rate != 0 ? info.rate : 1;
        const uint32_t scale = info.scale != 0 ? info.scale : 1;
        const size_t nameLength = strnlen(info.name, sizeof(info.name) - 1);

        Bytes b;
        b.U32(MakeFourCC('R', 'I', 'F', 'F'));
        b.U32(riffSize);
        b.U32(MakeFourCC('A', 'V', 'I', ' '));
        b.U32(MakeFourCC('L', 'I', 'S', 'T'));
        // The sizes of this list and of the stream list inside it are known only once their
        // contents are in the block, so zeros hold the places for Patch32.
        const size_t hdrlSizeAt = b.Size();
        b.U32(0);
        b.U32(MakeFourCC('h', 'd', 'r', 'l'));

        b.U32(MakeFourCC('a', 'v', 'i', 'h'));
        // Ten values and four zero words, 14 * 4 = 56 bytes.
        b.U32(56);
        // Microseconds per frame: rate 8 and scale 1 give 125000. The product is taken in 64 bits
        // because it passes 32 bits once scale exceeds 4294.
        b.U32(uint32_t(uint64_t(1000000) * scale / rate));
        // The highest data rate in bytes per second: a largest chunk of 48 bytes at 8 frames per
        // second gives 384.
        b.U32(uint32_t(uint64_t(maxChunk) * rate / scale));
        b.U32(0);  // padding granularity
        b.U32(kAviHasIndex);
        b.U32(frames);
        b.U32(0);  // initial frames
        b.U32(1);  // streams
        b.U32(maxChunk);
        b.U32(uint32_t(format.width));
        b.U32(uint32_t(format.height));
        for (int i = 0; i < 4; ++i) b.U32(0);

        b.U32(MakeFourCC('L', 'I', 'S', 'T'));
        const size_t strlSizeAt = b.Size();
        b.U32(0);
        b.U32(MakeFourCC('s', 't', 'r', 'l'));

        b.U32(MakeFourCC('s', 't', 'r', 'h'));
        b.U32(56);
        b.U32(info.fccType);
        // Follows the compression in force, not the fccHandler the caller passed in.
        b.U32(Compressed() ? kHandlerMjpg : kHandlerDib);
        b.U32(info.flags);
        b.U16(info.priority);
        b.U16(info.language);
        b.U32(info.initialFrames);
        b.U32(scale);
        b.U32(rate);
        b.U32(info.start);
        b.U32(frames);  // length: the last position + 1
        b.U32(maxChunk);
        b.U32(info.quality);
        b.U32(info.sampleSize);
        b.U16(uint16_t(info.frame.left));
        b.U16(uint16_t(info.frame.top));
        b.U16(uint16_t(info.frame.right));
        b.U16(uint16_t(info.frame.bottom));

        b.U32(MakeFourCC('s', 't', 'r', 'f'));
        b.U32(uint32_t(kDibInfoHeaderSize));
        uint8_t header[kDibInfoHeaderSize];
        WriteDibInfoHeader(format, header);
        b.Raw(header, sizeof(header));

        if (nameLength > 0) {
            const uint32_t n = uint32_t(nameLength + 1);
            b.U32(MakeFourCC('s', 't', 'r', 'n'));
            b.U32(n);
            b.Raw(info.name, nameLength);
            b.U8(0);
            // Chunks start on even offsets. The pad byte is not counted in n: a four-letter name
            // has n = 5 and takes 6 bytes.
            if (n & 1) b.U8(0);
        }
        // A list's size covers what follows the size field, hence the 4 taken off. Both lists are
        // closed here because "movi" stands beside "hdrl", not inside it.
        b.Patch32(strlSizeAt, uint32_t(b.Size() - strlSizeAt - 4));
        b.Patch32(hdrlSizeAt, uint32_t(b.Size() - hdrlSizeAt - 4));

        b.U32(MakeFourCC('L', 'I', 'S', 'T'));
        b.U32(moviSize);
        b.U32(MakeFourCC('m', 'o', 'v', 'i'));
        return b;
    }

    // Leaves the file position just behind the data, which AppendChunk relies on for the payload
    // and the pad byte.
    bool WriteAt(int64_t pos, const void* data, size_t size) {
        if (failed) return false;
        if (fseeko(fp, pos, SEEK_SET) != 0 || (size > 0 && std::fwrite(data, 1, size, fp) != size)) {
            failed = true;
            return false;
        }
        return true;
    }

    // Writes the header with provisional sizes: 0 for the RIFF, and 4 for "movi", which is its
    // type alone. What fixes the header's length must not change afterwards, or Finish would write
    // over the first chunk or leave a gap.
    bool WriteHeader() {
        const Bytes header = BuildHeader(0, 4);
        if (!WriteAt(0, header.Data().data(), header.Size())) return false;
        headerWritten = true;
        headerSize = int64_t(header.Size());
        moviTypePos = headerSize - 4;
        writePos = headerSize;
        return true;
    }

    // Appends one chunk at the write position and records it in the index.
    bool AppendChunk(uint32_t id, uint32_t flags, const uint8_t* data, uint32_t size) {
        uint8_t head[8];
        StoreLe32(head, id);
        StoreLe32(head + 4, size);
        const int64_t at = writePos;
        if (!WriteAt(at, head, sizeof(head))) return false;
        // No seek is needed: the chunk head has just been written, and the payload goes right
        // behind it.
        if (size > 0 && std::fwrite(data, 1, size, fp) != size) {
            failed = true;
            return false;
        }
        if (size & 1) {
            const uint8_t pad = 0;
            if (std::fwrite(&pad, 1, 1, fp) != 1) {
                failed = true;
                return false;
            }
        }
        // Recorded only after the whole chunk was written, so the index, writePos and maxChunk do
        // not count a partial one. The first chunk has offset 4, just past the list type; after a
        // 48-byte payload the next has 4 + 8 + 48 = 60.
        index.push_back({id, flags, uint32_t(at - moviTypePos), size});
        writePos = at + 8 + size + (size & 1);
        if (size > maxChunk) maxChunk = size;
        return true;
    }

    // Runs once, from the release that drops the last reference. The steps are not checked one by
    // one: after a failure WriteAt does nothing, and the flag decides the result once the file is
    // closed.
    int Finish() {
        if (fp == nullptr) return kAviFileError;
        // A file released without a frame still gets its header and an empty index.
        if (!headerWritten) WriteHeader();
        Bytes idx;
        idx.U32(MakeFourCC('i', 'd', 'x', '1'));
        idx.U32(uint32_t(index.size() * 16));
        for (const IndexEntry& e : index) {
            idx.U32(e.id);
            idx.U32(e.flags);
            idx.U32(e.offset);
            idx.U32(e.size);
        }
        const int64_t idxPos = writePos;
        WriteAt(idxPos, idx.Data().data(), idx.Size());
        const int64_t end = idxPos + int64_t(idx.Size());
        // The RIFF size leaves out its own 8-byte head. The "movi" size runs from the list type to
        // the index, so it is 4 when there are no chunks.
        const Bytes header = BuildHeader(uint32_t(end - 8), uint32_t(idxPos - (moviTypePos - 4) - 4));
        WriteAt(0, header.Data().data(), header.Size());
        // Buffered bytes may reach the disk only now, so a full disk can first show up in the
        // flush or the close.
        if (std::fflush(fp) != 0) failed = true;
        if (std::fclose(fp) != 0) failed = true;
        fp = nullptr;
        return failed ? kAviFileError : kAviOk;
    }
};

// Only a handle: a source stream and a compressed stream made from it point at the same file and
// write alike.
class AviStream {
public:
    AviFile* file = nullptr;
};

namespace {

// While other handles remain, the answer covers only the writing so far. The release that finishes
// the file gets the full result, so a caller who wants it releases the file handle last.
int ReleaseFile(AviFile* file) {
    if (file == nullptr) return kAviBadParam;
    if (--file->refs > 0) return file->failed ? kAviFileError : kAviOk;
    const int result = file->Finish();
    delete file;
    return result;
}

// A height of zero or below is refused, so the rows are bottom-up. AVIMakeCompressedStream asks
// again for a format that was set before the compression was chosen.
bool FormatAccepted(const DibInfoHeader& f, bool compressed) {
    if (f.width <= 0 || f.height <= 0 || f.planes != 1 || f.compression != kDibRgb) return false;
    if (f.bitCount != 24 && f.bitCount != 32) return false;
    if (compressed && (f.width > 65500 || f.height > 65500)) return false;
    return DibRowStride(f.width, f.bitCount) * f.height <= kAviMaxFileBytes;
}

}  // namespace

void AVIFileInit() {}
void AVIFileExit() {}

int AVIFileOpen(AviFile** file, const std::string& sjisPath) {
    if (file == nullptr) return kAviBadParam;
    *file = nullptr;
    // Through the file boundary: a name with no form on the disk is refused (errno says so).
    std::FILE* fp = OpenFile(sjisPath, "wb");
    if (fp == nullptr) return kAviFileError;
    AviFile* f = new (std::nothrow) AviFile;
    if (f == nullptr) {
        // Nothing owns the open file yet, so it must be closed here.
        std::fclose(fp);
        return kAviMemory;
    }
    f->fp = fp;
    *file = f;
    return kAviOk;
}

int AVIFileCreateStream(AviFile* file, AviStream** stream, const AviStreamInfo& info) {
    if (stream == nullptr) return kAviBadParam;
    *stream = nullptr;
    if (file == nullptr) return kAviBadParam;
    // hasStream stays set after the stream is released, so a file takes one stream in its whole
    // life.
    if (file->hasStream || info.fccType != kStreamTypeVideo) return kAviUnsupported;
    AviStream* s = new (std::nothrow) AviStream;
    if (s == nullptr) return kAviMemory;
    file->hasStream = true;
    file->info = info;
    file->info.name[sizeof(file->info.name) - 1] = 0;
    // Lets the stream outlive the file handle: the file stays open until both are released.
    file->refs++;
    s->file = file;
    *stream = s;
    return kAviOk;
}

void SetAviOptionsChooser(AviOptionsChooser chooser) {
    Chooser() = std::move(chooser);
}

bool AVISaveOptions(AviCompressOptions& options) {
    if (Chooser()) return Chooser()(options);
    return ShowAviOptionsDialog(options);
}

int AVIMakeCompressedStream(AviStream** compressed, AviStream* source, const AviCompressOptions& options) {
    if (compressed == nullptr) return kAviBadParam;
    *compressed = nullptr;
    if (source == nullptr || source->file == nullptr) return kAviBadParam;
    if (options.handler != kHandlerDib && options.handler != kHandlerMjpg) return kAviNoCompressor;
    AviFile* file = source->file;
    // The header on the disk already names the handler, so the compression can no longer change.
    if (file->headerWritten) return kAviBadParam;
    if (file->formatSet && !FormatAccepted(file->input, options.handler == kHandlerMjpg))
        return kAviUnsupported;
    AviStream* s = new (std::nothrow) AviStream;
    if (s == nullptr) return kAviMemory;
    // Kept in the file, not in the handle, so frames written through the source stream are
    // compressed too.
    file->compression = options;
    file->refs++;
    s->file = file;
    *compressed = s;
    return kAviOk;
}

int AVIStreamSetFormat(AviStream* stream, int32_t position, const DibInfoHeader& format) {
    if (stream == nullptr || stream->file == nullptr || position != 0) return kAviBadParam;
    AviFile* file = stream->file;
    if (!FormatAccepted(format, file->Compressed())) return kAviUnsupported;
    // Once the header is out, repeating the same format succeeds and a different one is refused.
    if (file->headerWritten) {
        const bool same = file->formatSet && format.width == file->input.width &&
                          format.height == file->input.height && format.bitCount == file->input.bitCount;
        return same ? kAviOk : kAviBadParam;
    }
    file->input = format;
    file->inputFrameBytes = DibRowStride(format.width, format.bitCount) * format.height;
    file->formatSet = true;
    return kAviOk;
}

int AVIStreamWrite(AviStream* stream, int32_t position, int32_t samples, const void* data, int64_t bytes,
                   uint32_t flags) {
    if (stream == nullptr || stream->file == nullptr) return kAviBadParam;
    AviFile* file = stream->file;
    if (file->fp == nullptr || file->failed) return kAviFileError;
    // The position may not go back, and a negative one fails because nextPosition starts at 0.
    // INT32_MAX is refused since nextPosition becomes position + 1. Bytes beyond the frame's rows
    // are ignored.
    if (!file->formatSet || samples != 1 || data == nullptr || position < file->nextPosition ||
        position == INT32_MAX || bytes < file->inputFrameBytes)
        return kAviBadParam;

    const uint8_t* payload = static_cast<const uint8_t*>(data);
    int64_t payloadSize = file->inputFrameBytes;
    uint32_t id = kChunkUncompressed;
    if (file->Compressed()) {
        const DibInfoHeader& f = file->input;
        if (!EncodeJpegFromDibRows(payload, f.width, f.height, DibRowStride(f.width, f.bitCount),
                                   f.bitCount / 8, file->compression.quality, file->coded))
            return kAviMemory;
        payload = file->coded.data();
        payloadSize = int64_t(file->coded.size());
        id = kChunkCompressed;
    }

    // Skipped positions cost an empty chunk and an index entry each; the index and its header
    // are written at the end.
    const int64_t skipped = int64_t(position) - file->nextPosition;
    // Before the first frame the header is built just to measure it, so a frame that is too large
    // is refused before anything is written.
    const int64_t start = file->headerWritten ? file->writePos : file->BuildHeader(0, 4).Size();
    const int64_t entries = int64_t(file->index.size()) + skipped + 1;
    // Adds the empty chunks, this chunk with its head and pad, the index head and all index
    // entries. With two entries so far, one skipped position and a 48-byte frame: 8 + 8 + 48 + 0 +
    // 8 + 4 * 16 = 136 bytes past start.
    const int64_t end = start + skipped * 8 + 8 + payloadSize + (payloadSize & 1) + 8 + entries * 16;
    if (end > kAviMaxFileBytes) return kAviTooLarge;

    if (!file->headerWritten && !file->WriteHeader()) return kAviFileError;
    for (int64_t i = 0; i < skipped; ++i)
        if (!file->AppendChunk(kChunkUncompressed, 0, nullptr, 0)) return kAviFileError;
    // Each JPEG picture stands alone, so it is marked as a key frame whatever the caller passed.
    const uint32_t indexFlags = (flags & kAviKeyFrame) || file->Compressed() ? kAviKeyFrame : 0;
    if (!file->AppendChunk(id, indexFlags, payload, uint32_t(payloadSize))) return kAviFileError;
    file->nextPosition = position + 1;
    return kAviOk;
}

void AVIStreamRelease(AviStream* stream) {
    if (stream == nullptr) return;
    // The result is dropped here; a caller learns of a failure from an AVIFileRelease that comes
    // later.
    ReleaseFile(stream->file);
    delete stream;
}

int AVIFileRelease(AviFile* file) {
    return ReleaseFile(file);
}

}  // namespace platform
