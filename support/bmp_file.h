// BMP files: a 14-byte file header ("BM", the file size and the offset of the pixel rows) in front
// of a device-independent bitmap, which support/dib.h reads. Every BMP reader of the program goes
// through this one parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

    // Valid after a successful Load or Parse.
    const CDIB& Dib() const { return *dib_; }
    // The horizontal resolution, pixels per metre turned into dots per inch (0 when not given).
    int32_t Dpi() const { return dpi_; }
    const std::string& Failure() const { return failure_; }

private:
    CFileRead file_;
    std::unique_ptr<CDIB> dib_;
    int32_t dpi_ = 0;
    std::string failure_;
};

// Tells whether the file can be read at its own depth: "BM", 1, 8 or 24 bits per pixel and
// uncompressed rows. bitCount and compressed are set once the headers were read; colourPalette
// tells whether an 8-bit file's palette holds a colour that is not grey.
bool ProbeBmpFile(const std::string& path, int32_t* bitCount, bool* compressed, bool* colourPalette);

}  // namespace tavu
