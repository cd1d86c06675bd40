// Radiance picture files (".hdr") of run-length coded RGBE scanlines, read into floating-point
// pixels: each channel is its mantissa times 2^(exponent - 128), a scale 256 times the usual RGBE
// decoding on which the exposure mapping of the open dialog is built.
//
// The header must hold "#?RADIANCE" and "FORMAT=32-bit_rle_rgbe"; its lines may end in a line feed
// or a carriage return and a line feed. The resolution line "-Y h +X w" gives rows top to bottom,
// "+Y" bottom to top and "-X" right to left; transposed layouts, flat scanlines, scanlines of
// another length than the width and data that end early are refused with a reason
// (formats/images/picture_failure.h), as is a picture whose floating-point pixels (16 bytes each),
// the 32-bit picture and the document made of them would take more than the use in force allows
// or the program can still have (document/picture_weight.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/progress.h"

namespace tavu {

class CImageF4;

bool ReadRadianceHdr(CImageF4* image, const std::string& path, TProgressCallback progress);
bool ReadRadianceHdrData(CImageF4* image, const uint8_t* data, size_t size, TProgressCallback progress);

}  // namespace tavu
