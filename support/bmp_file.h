// BMP files: a 14-byte file header ("BM", the file size and the offset of the pixel rows) in front
// of a device-independent bitmap, which support/dib.h reads. Every BMP reader of the program goes
// through this one parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "image/file_read.h"
#include "support/dib.h"

namespace tavu {

class CBmpFile {
public:
    // The whole file is read and checked; false with a reason (Failure) when it is no BMP file the
    // bitmap reader accepts.
    bool Load(const std::string& path);
    // The same over bytes that stay the caller's.
    bool Parse(const uint8_t* data, size_t size);
    // Only the headers, masks and palette are read, and the rows checked against the file's size:
    // they are then read a few at a time (ReadRows), so that a large picture is never held whole as
    // its file's bytes. A run-length stream is only read whole (Load).
    bool LoadHeaders(const std::string& path);
    // The next `count` rows as the file stores them (Dib().Stride() bytes each, the bottom row first
    // unless the bitmap is top-down) into out, from the first row on after LoadHeaders or
    // RestartRows. False when the file does not give them.
    bool ReadRows(int32_t count, uint8_t* out);
    bool RestartRows();
    // The file's size in bytes, after Load or LoadHeaders.
    int64_t FileSize() const { return fileSize_; }

    // Valid after a successful Load or Parse.
    const CDIB& Dib() const { return *dib_; }
    // The horizontal resolution, pixels per metre turned into dots per inch (0 when not given).
    int32_t Dpi() const { return dpi_; }
    const std::string& Failure() const { return failure_; }

    CBmpFile() = default;
    ~CBmpFile();
    CBmpFile(const CBmpFile&) = delete;
    CBmpFile& operator=(const CBmpFile&) = delete;

private:
    // The checks of Parse; wholeSize < 0 when the rows are in the bytes.
    bool ParseBitmap(const uint8_t* data, size_t size, int64_t wholeSize);

    CFileRead file_;
    std::unique_ptr<CDIB> dib_;
    int32_t dpi_ = 0;
    std::string failure_;
    int64_t fileSize_ = 0;
    // After LoadHeaders: the file, open for the rows, the bytes read of its start, and the next row.
    std::FILE* rows_ = nullptr;
    std::vector<uint8_t> headers_;
    int64_t nextRow_ = 0;
};

// Tells whether the file can be read at its own depth (its headers only are read): "BM", 1, 8 or
// 24 bits per pixel and uncompressed rows. bitCount and compressed are set once the headers were read; colourPalette
// tells whether an 8-bit file's palette holds a colour that is not grey.
bool ProbeBmpFile(const std::string& path, int32_t* bitCount, bool* compressed, bool* colourPalette);

}  // namespace tavu
