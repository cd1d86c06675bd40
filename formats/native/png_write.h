// PNG files of 32-bit images at 8 bits per channel: RGBA for pictures embedded in vector-layer
// files, RGB without alpha for the picture companion of a save and for scripts. The alpha byte of an
// RGB file is dropped without compositing. Files are written through a temporary file beside the
// target, so a failed write keeps the previous file, a row at a time as they are encoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/image32.h"
#include "image/progress.h"

namespace tavu {

// The whole PNG file in memory; false (bytes emptied) for an image without pixels, when libpng
// reports an error, or when the progress callback (asked per row, paced) answers false. The writers
// then write nothing.
bool EncodePng(const CImage32& image, bool withAlpha, std::vector<uint8_t>* bytes, TProgressCallback progress);
bool WritePngRgba(const std::string& path, const CImage32& image, TProgressCallback progress);
bool SavePng24(const std::string& path, const CImage32& image, TProgressCallback progress);

}  // namespace tavu
