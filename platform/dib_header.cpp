/*
 * Converts the bitmap header between its struct and its byte form one field at a time, so the
 * struct's layout in memory never matters, and works out the row length that goes with it.
 */
#include "platform/dib_header.h"

namespace platform {

int64_t DibRowStride(int64_t width, int bitCount) {
    if (width < 0 || bitCount <= 0) return 0;
    // Adding 31 before the division rounds up to whole words: 3 pixels of 24 bits make 72 bits,
    // (72 + 31) / 32 gives 3 words, so 12 bytes.
    return (width * bitCount + 31) / 32 * 4;
}

void WriteDibInfoHeader(const DibInfoHeader& h, uint8_t* out) {
    StoreLe32(out + 0, h.size);
    StoreLe32(out + 4, uint32_t(h.width));
    StoreLe32(out + 8, uint32_t(h.height));
    StoreLe16(out + 12, h.planes);
    StoreLe16(out + 14, h.bitCount);
    StoreLe32(out + 16, h.compression);
    StoreLe32(out + 20, h.sizeImage);
    StoreLe32(out + 24, uint32_t(h.xPelsPerMeter));
    StoreLe32(out + 28, uint32_t(h.yPelsPerMeter));
    StoreLe32(out + 32, h.clrUsed);
    StoreLe32(out + 36, h.clrImportant);
}

bool ReadDibInfoHeader(const uint8_t* data, size_t size, DibInfoHeader& h) {
    if (data == nullptr || size < kDibInfoHeaderSize) return false;
    h.size = LoadLe32(data);
    // A longer header is taken as long as it lies inside the block, since DibToQImage finds the
    // palette by this size. On failure here h.size is already overwritten.
    if (h.size < kDibInfoHeaderSize || h.size > size) return false;
    h.width = int32_t(LoadLe32(data + 4));
    h.height = int32_t(LoadLe32(data + 8));
    h.planes = LoadLe16(data + 12);
    h.bitCount = LoadLe16(data + 14);
    h.compression = LoadLe32(data + 16);
    h.sizeImage = LoadLe32(data + 20);
    h.xPelsPerMeter = int32_t(LoadLe32(data + 24));
    h.yPelsPerMeter = int32_t(LoadLe32(data + 28));
    h.clrUsed = LoadLe32(data + 32);
    h.clrImportant = LoadLe32(data + 36);
    return true;
}

}  // namespace platform
