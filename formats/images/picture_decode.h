// Pictures held as file bytes in memory (the embedded pictures of vector-layer files) decoded into
// 32-bit images: PNG of any colour type and JPEG. The bytes are hostile: sizes are checked before
// anything is allocated and a damaged file gives false, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/image32.h"

namespace tavu {

// Largest side and pixel count of a decoded picture: the canvas limits.
constexpr int32_t kMaxPictureSide = 32760;
constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;

// ext names the format without the dot, any case: "png", "jpg" or "jpeg". False for another
// extension, damaged data or a picture beyond the limits; the image is then left empty.
bool DecodePictureBytes(const uint8_t* data, size_t size, const std::string& ext, CImage32* image);

}  // namespace tavu
