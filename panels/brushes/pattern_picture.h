// A pattern picture read as 32-bit colour: BMP files by the pattern library's own reader, PSD files
// by their merged image, the other formats by the program's picture decoder; and read at its own
// depth where it has one. Every reader holds the pattern limit (image/picture_limits.h) from the
// file's header.
#pragma once

#include <string>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

// False when the file cannot be read as a pattern, with the reason its reader gave in *why (when
// given); no reason is left behind for another message.
bool ReadPatternPicture(const std::string& path, CImage32* image, std::string* why = nullptr);
// 1 or 8 when the picture was read into that plane (1-bit and grey BMP files, bitmap and one-channel
// greyscale PSD files), 32 when the caller must read it as colour.
int32_t ReadPatternPlanes(const std::string& path, CImage1* plane1, CImage8* plane8);

}  // namespace tavu
