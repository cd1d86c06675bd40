#include "formats/images/png_encode.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "image/parallel_for.h"
#include "support/parallel_deflate.h"

namespace tavu {

namespace {

// The filtered rows of a band, handed to the stream at once, and the data of one IDAT chunk at most.
constexpr int64_t kBandBytes = int64_t(1) << 20;
constexpr int64_t kChunkBytes = int64_t(1) << 20;
// Rows of a band split among the threads: a few lanes for each, each with its own scratch.
constexpr int32_t kLanesPerThread = 4;

void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// The file's chunks to the sink: whole ones, and the IDAT data gathered into chunks of kChunkBytes.
class CChunks {
public:
    explicit CChunks(const std::function<bool(const uint8_t*, int64_t)>& sink)
        : sink_(sink), data_(size_t(kChunkBytes) + 12) {}

    bool Chunk(const char* type, const uint8_t* data, uint32_t n) {
        uint8_t head[8];
        PutBe32(head, n);
        std::copy(type, type + 4, head + 4);
        uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
        if (n) crc = crc32(crc, data, n);
        uint8_t tail[4];
        PutBe32(tail, uint32_t(crc));
        return sink_(head, 8) && (n == 0 || sink_(data, n)) && sink_(tail, 4);
    }

    bool Data(const uint8_t* p, int64_t n) {
        while (n > 0) {
            const int64_t take = std::min(n, kChunkBytes - used_);
            std::copy(p, p + take, data_.data() + 8 + used_);
            used_ += take;
            p += take;
            n -= take;
            if (used_ == kChunkBytes && !FlushData()) return false;
        }
        return true;
    }

    // The IDAT chunk being filled, written whole in one call.
    bool FlushData() {
        if (used_ == 0) return true;
        uint8_t* c = data_.data();
        PutBe32(c, uint32_t(used_));
        static const uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};
        std::copy(kIdat, kIdat + 4, c + 4);
        PutBe32(c + 8 + used_, uint32_t(crc32(crc32(0, nullptr, 0), c + 4, uInt(used_ + 4))));
        const int64_t n = used_ + 12;
        used_ = 0;
        return sink_(c, n);
    }

private:
    const std::function<bool(const uint8_t*, int64_t)>& sink_;
    std::vector<uint8_t> data_;
    int64_t used_ = 0;
};

int64_t BandRows(int64_t rowBytes) { return std::max<int64_t>(1, kBandBytes / (rowBytes + 1)); }

int32_t Lanes() { return kLanesPerThread * std::max(GetWorkerThreadCount(), 1); }

}  // namespace

int32_t PngChannels(int colourType) { return colourType == 0 ? 1 : colourType == 2 ? 3 : 4; }

bool EncodePngPicture(const TPngPicture& picture, int level, const std::function<bool(const uint8_t*, int64_t)>& sink,
                      TProgressCallback progress) {
    const int32_t w = picture.width, h = picture.height;
    const size_t bpp = size_t(PngChannels(picture.colourType));
    const size_t rowBytes = size_t(w) * bpp;
    if (w < 1 || h < 1 || !picture.row) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13] = {};
    PutBe32(header, uint32_t(w));
    PutBe32(header + 4, uint32_t(h));
    header[8] = 8;
    header[9] = uint8_t(picture.colourType);
    // Every sample holds 8 significant bits, as the program's pictures do.
    const uint8_t significant[4] = {8, 8, 8, 8};
    CChunks chunks(sink);
    if (!sink(kSignature, 8) || !chunks.Chunk("IHDR", header, 13) ||
        !chunks.Chunk("sBIT", significant, uint32_t(bpp)))
        return false;

    const int32_t bandRows = int32_t(std::min<int64_t>(BandRows(int64_t(rowBytes)), h));
    const int32_t lanes = std::min(Lanes(), bandRows);
    // Each row after its filter type, 0: none, as libvips writes them. Choosing each row's filter
    // (libpng's adaptive filtering) made a photo-like page 28 % smaller, but zlib took 1.6 times as
    // long over the filtered bytes.
    std::vector<uint8_t> band(size_t(bandRows) * (rowBytes + 1), 0);
    std::vector<std::vector<uint8_t>> scratch(size_t(lanes), std::vector<uint8_t>(picture.scratchBytes));
    CParallelDeflate stream([&](const uint8_t* data, int64_t n) { return chunks.Data(data, n); },
                            GetWorkerThreadCount(), level);
    for (int32_t top = 0; top < h; top += bandRows) {
        const int32_t rows = std::min(bandRows, h - top);
        const int32_t parts = std::min(lanes, rows);
        ParallelFor(parts, [&](int32_t lane) {
            const int32_t first = int32_t(int64_t(rows) * lane / parts), end = int32_t(int64_t(rows) * (lane + 1) / parts);
            for (int32_t r = first; r < end; ++r)
                picture.row(top + r, scratch[size_t(lane)].data(), band.data() + size_t(r) * (rowBytes + 1) + 1);
        });
        if (!stream.Write(band.data(), int64_t(rows) * int64_t(rowBytes + 1))) return false;
        ReportProgressRatio(progress, top + rows - 1, h);
    }
    return stream.Finish() && chunks.FlushData() && chunks.Chunk("IEND", nullptr, 0);
}

int64_t PngEncoderBytes(int64_t width, int colourType, size_t scratchBytes) {
    const int64_t rowBytes = std::max<int64_t>(width, 1) * PngChannels(colourType);
    return BandRows(rowBytes) * (rowBytes + 1) + int64_t(Lanes()) * int64_t(scratchBytes) +
           CParallelDeflate::WorkingBytes(GetWorkerThreadCount()) + kChunkBytes + 12;
}

}  // namespace tavu
