// The 40-byte bitmap information header that opens every packed device-independent bitmap: scanner
// transfers, clipboard bitmaps and the frame format of AVI video streams all use it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/little_endian.h"

namespace platform {

constexpr size_t kDibInfoHeaderSize = 40;
constexpr uint32_t kDibRgb = 0;        // uncompressed rows
constexpr uint32_t kDibBitFields = 3;  // three colour masks follow the header

struct DibInfoHeader {
    uint32_t size = kDibInfoHeaderSize;
    int32_t width = 0;
    int32_t height = 0;  // positive: rows bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = kDibRgb;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

// Bytes of one row: the row's bits rounded up to whole 32-bit words. 0 for a negative width or
// a bit count that is not positive.
int64_t DibRowStride(int64_t width, int bitCount);

// Writes the header as 40 little-endian bytes.
void WriteDibInfoHeader(const DibInfoHeader& header, uint8_t* out);

// Reads a header from the start of a block; false when fewer than 40 bytes are there or the block
// does not start with a 40-byte (or larger) header.
bool ReadDibInfoHeader(const uint8_t* data, size_t size, DibInfoHeader& header);

}  // namespace platform
