// Packed device-independent bitmaps as Qt images, where the program's pictures cross to other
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

}  // namespace platform
