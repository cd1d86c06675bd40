/*
 * Reads a BMP file by checking its 14-byte file header and handing the rest to CDIB. Load and
 * Parse work on the whole file in memory, while LoadHeaders keeps the file open and lets ReadRows
 * fetch the rows in order. Both ways meet in ParseBitmap, which sets the bitmap, the resolution
 * and the failure text. ProbeBmpFile uses the header-only way to judge a file cheaply.
 */
#include "support/bmp_file.h"

#include <algorithm>

#include "image/units.h"
#include "platform/little_endian.h"

namespace tavu {

namespace {

constexpr size_t kFileHeaderSize = 14;

// The most the headers, the colour masks and a palette of 256 entries take, with the file header.
constexpr size_t kHeadersBytes = kFileHeaderSize + 124 + 16 + 256 * 4;

}  // namespace

CBmpFile::~CBmpFile() {
    if (rows_) std::fclose(rows_);
}

bool CBmpFile::Load(const std::string& path) {
    // The old bitmap was built over the bytes of file_, so it goes before those are replaced.
    dib_.reset();
    if (!file_.Load(path)) {
        failure_ = "the file cannot be read";
        return false;
    }
    fileSize_ = file_.GetSize();
    return Parse(file_.GetData(), size_t(file_.GetSize()));
}

bool CBmpFile::Parse(const uint8_t* data, size_t size) { return ParseBitmap(data, size, -1); }

bool CBmpFile::LoadHeaders(const std::string& path) {
    dib_.reset();
    if (rows_) std::fclose(rows_);
    rows_ = OpenPlainFile(path, &fileSize_);
    if (!rows_) {
        failure_ = "the file cannot be read";
        return false;
    }
    // A file shorter than the largest possible headers is read whole; otherwise its first 14 + 124
    // + 16 + 1024 = 1178 bytes are enough.
    headers_.resize(size_t(std::min<int64_t>(fileSize_, int64_t(kHeadersBytes))));
    if (std::fread(headers_.data(), 1, headers_.size(), rows_) != headers_.size()) {
        failure_ = "the file cannot be read";
        return false;
    }
    // Reading the headers left the file position wherever they ended, so RestartRows has to move
    // it to the first row.
    return ParseBitmap(headers_.data(), headers_.size(), fileSize_) && RestartRows();
}

bool CBmpFile::RestartRows() {
    nextRow_ = 0;
    // RowsOffset counts from the bitmap header, hence the file header's 14 bytes on top.
    if (rows_ && dib_ && std::fseek(rows_, long(kFileHeaderSize + dib_->RowsOffset()), SEEK_SET) == 0) return true;
    failure_ = "the file cannot be read";
    return false;
}

bool CBmpFile::ReadRows(int32_t count, uint8_t* out) {
    if (!rows_ || !dib_ || count < 0 || nextRow_ + count > dib_->height) return false;
    const size_t bytes = size_t(count) * size_t(dib_->Stride());
    // A short read moves the file position but not nextRow_, so after a failure RestartRows must
    // come before the next read.
    if (std::fread(out, 1, bytes, rows_) != bytes) return false;
    nextRow_ += count;
    return true;
}

bool CBmpFile::ParseBitmap(const uint8_t* data, size_t size, int64_t wholeSize) {
    dib_.reset();
    failure_.clear();
    // The 4 bytes beyond the file header are the least that can hold the size field opening the
    // bitmap header.
    if (!data || size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M') {
        failure_ = "the file is not a BMP file";
        return false;
    }
    // The pixel offset counts from the file's start; 0 leaves the rows right after the palette.
    const uint32_t pixelOffset = platform::LoadLe32(data + 10);
    // With headers only, the offset is measured against the real file size, not against the bytes
    // at hand.
    const int64_t whole = wholeSize < 0 ? int64_t(size) : wholeSize;
    if (pixelOffset != 0 && (pixelOffset < kFileHeaderSize || pixelOffset > whole)) {
        failure_ = "the file's pixel offset is invalid";
        return false;
    }
    const int64_t bitsOffset = pixelOffset == 0 ? 0 : int64_t(pixelOffset) - int64_t(kFileHeaderSize);
    // An offset of exactly 14 would become 0 below, which means "right after the palette", so it
    // is refused here. An offset of 54 becomes 40.
    if (pixelOffset == kFileHeaderSize) {
        failure_ = "the file's pixel offset is invalid";
        return false;
    }
    auto dib = wholeSize < 0 ? std::make_unique<CDIB>(data + kFileHeaderSize, size - kFileHeaderSize, bitsOffset)
                             : std::make_unique<CDIB>(data + kFileHeaderSize, size - kFileHeaderSize, bitsOffset,
                                                      wholeSize - int64_t(kFileHeaderSize));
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
    // When the headers cannot be read, none of the three results is set.
    if (!file.LoadHeaders(path)) return false;
    const CDIB& dib = file.Dib();
    *bitCount = dib.bitCount;
    *compressed = dib.Header().compression != platform::kDibRgb;
    *colourPalette = false;
    // The results are already set here, so a caller can tell from them why the file was turned
    // down.
    if (*compressed || (dib.bitCount != 1 && dib.bitCount != 8 && dib.bitCount != 24)) return false;
    if (dib.bitCount == 8) {
        for (int32_t i = 0; i < dib.paletteCount; ++i) {
            const uint32_t c = dib.palette[i];
            // Grey means three equal colour bytes: 0x808080 is grey, 0x808081 is not.
            if (((c >> 16) & 255) != ((c >> 8) & 255) || ((c >> 8) & 255) != (c & 255)) *colourPalette = true;
        }
    }
    return true;
}

}  // namespace tavu
