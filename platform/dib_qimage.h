// Packed device-independent bitmaps to and from Qt images, where pictures cross to other
// programs. Qt types: for platform sources only.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Reads an uncompressed packed DIB of 1, 8 (with their palettes), 24 or 32 bits per pixel, rows
// bottom-up or top-down. Every size is checked against the block; a null image when it does not
// fit or the layout is not one of these.
QImage DibToQImage(const uint8_t* data, size_t size);

// Any image as a 32-bit packed DIB: 40-byte header, rows bottom-up, bytes B, G, R, A. Empty for a
// null image.
std::vector<uint8_t> QImageToDib32(const QImage& image);

}  // namespace platform
