#include "formats/images/png_encode.h"

#include <png.h>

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

// libpng writes the file's framing: the signature, the header chunks and each chunk's length and
// checksum. Its errors leave through longjmp, so the calls into it sit in functions that hold no
// object with a destructor.
struct TPngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::function<bool(const uint8_t*, int64_t)>* sink = nullptr;
};

[[noreturn]] void OnWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnWriteWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, size_t n) {
    auto* writer = static_cast<TPngWriter*>(png_get_io_ptr(png));
    if (!(*writer->sink)(data, int64_t(n))) png_error(png, "write");
}

void OnFlush(png_structp) {}

bool WriteHeader(TPngWriter& w, int32_t width, int32_t height, int colourType) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w, OnWrite, OnFlush);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Every sample holds 8 significant bits, as the program's pictures do.
    png_color_8 bits = {};
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        bits.gray = 8;
    } else {
        bits.red = bits.green = bits.blue = 8;
        if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) bits.alpha = 8;
    }
    png_set_sBIT(w.png, w.info, &bits);
    png_write_info(w.png, w.info);
    return true;
}

// One chunk whose data the caller made (the image data compressed here, and the end).
bool WriteChunk(TPngWriter& w, const char* type, const uint8_t* data, size_t n) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_write_chunk(w.png, reinterpret_cast<png_const_bytep>(type), data, n);
    return true;
}

// The image data gathered into IDAT chunks of kChunkBytes.
class CImageData {
public:
    explicit CImageData(TPngWriter& writer) : writer_(writer), data_(size_t(kChunkBytes)) {}

    bool Data(const uint8_t* p, int64_t n) {
        while (n > 0) {
            const int64_t take = std::min(n, kChunkBytes - used_);
            std::copy(p, p + take, data_.data() + used_);
            used_ += take;
            p += take;
            n -= take;
            if (used_ == kChunkBytes && !Flush()) return false;
        }
        return true;
    }

    bool Flush() {
        if (used_ == 0) return true;
        const size_t n = size_t(used_);
        used_ = 0;
        return WriteChunk(writer_, "IDAT", data_.data(), n);
    }

private:
    TPngWriter& writer_;
    std::vector<uint8_t> data_;
    int64_t used_ = 0;
};

// The libpng structures of one file, given back on every path.
class CPngWriteStruct {
public:
    explicit CPngWriteStruct(const std::function<bool(const uint8_t*, int64_t)>& sink) {
        w_.sink = &sink;
        w_.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, OnWriteWarning);
        if (w_.png) w_.info = png_create_info_struct(w_.png);
    }
    ~CPngWriteStruct() {
        if (w_.png) png_destroy_write_struct(&w_.png, w_.info ? &w_.info : nullptr);
    }
    CPngWriteStruct(const CPngWriteStruct&) = delete;
    CPngWriteStruct& operator=(const CPngWriteStruct&) = delete;
    bool Ready() const { return w_.png && w_.info; }
    TPngWriter& Writer() { return w_; }

private:
    TPngWriter w_;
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
    CPngWriteStruct file(sink);
    if (!file.Ready()) return false;
    TPngWriter& writer = file.Writer();
    if (!WriteHeader(writer, w, h, picture.colourType)) return false;
    CImageData chunks(writer);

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
    return stream.Finish() && chunks.Flush() && WriteChunk(writer, "IEND", nullptr, 0);
}

int64_t PngEncoderBytes(int64_t width, int colourType, size_t scratchBytes) {
    const int64_t rowBytes = std::max<int64_t>(width, 1) * PngChannels(colourType);
    return BandRows(rowBytes) * (rowBytes + 1) + int64_t(Lanes()) * int64_t(scratchBytes) +
           CParallelDeflate::WorkingBytes(GetWorkerThreadCount()) + kChunkBytes;
}

}  // namespace tavu
