#include "support/bmp_file.h"

#include "image/units.h"
#include "platform/little_endian.h"

namespace tavu {

namespace {

constexpr size_t kFileHeaderSize = 14;

}  // namespace

bool CBmpFile::Load(const std::string& path) {
    dib_.reset();
    if (!file_.Load(path)) {
        failure_ = "the file cannot be read";
        return false;
    }
    return Parse(file_.GetData(), size_t(file_.GetSize()));
}

bool CBmpFile::Parse(const uint8_t* data, size_t size) {
    dib_.reset();
    failure_.clear();
    if (!data || size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') {
        failure_ = "the file is not a BMP file";
        return false;
    }
    // The pixel offset counts from the file's start; 0 leaves the rows right after the palette.
    const uint32_t pixelOffset = platform::LoadLe32(data + 10);
    if (pixelOffset != 0 && (pixelOffset < kFileHeaderSize || pixelOffset > size)) {
        failure_ = "the file's pixel offset is invalid";
        return false;
    }
    const int64_t bitsOffset = pixelOffset == 0 ? 0 : int64_t(pixelOffset) - int64_t(kFileHeaderSize);
    if (pixelOffset == kFileHeaderSize) {
        failure_ = "the file's pixel offset is invalid";
        return false;
    }
    auto dib = std::make_unique<CDIB>(data + kFileHeaderSize, size - kFileHeaderSize, bitsOffset);
    if (!dib->IsValid()) {
        failure_ = dib->Failure();
        return false;
    }
    dpi_ = PpmToDpi(dib->Header().xPelsPerMeter);
    dib_ = std::move(dib);
    return true;
}

bool ProbeBmpFile(const std::string& path, int32_t* bitCount, bool* compressed, bool* colourPalette) {
    CBmpFile file;
    if (!file.Load(path)) return false;
    const CDIB& dib = file.Dib();
    *bitCount = dib.bitCount;
    *compressed = dib.Header().compression != platform::kDibRgb;
    *colourPalette = false;
    if (*compressed || (dib.bitCount != 1 && dib.bitCount != 8 && dib.bitCount != 24)) return false;
    if (dib.bitCount == 8) {
        for (int32_t i = 0; i < dib.paletteCount; ++i) {
            const uint32_t c = dib.palette[i];
            if (((c >> 16) & 255) != ((c >> 8) & 255) || ((c >> 8) & 255) != (c & 255)) *colourPalette = true;
        }
    }
    return true;
}

}  // namespace tavu
