// The operation records handed to the row kernels, and the one numbering of operation modes that
// layer compositing, painting, selections, paste and previews share.
//
//  0 copy                      12 normal by source alpha or coverage, onto an opaque destination
//  1 AND / plain blend (fills) 13 multiply by source alpha or coverage
//  2 OR, set                   14 add by source alpha or coverage
//  3 invert / paint onto transparent (fills)
//  4 blend by opacity          15 paint the record's value by coverage
//  5 blend except a key value  17 colour through the record's colour table
//  6 add                       18 paint the colour by inverse coverage
//  7 subtract, clear           19 darkness as coverage   20 copy alpha
//  8 multiply                  21 erase alpha by source alpha or coverage
//  9 add without saturation    22 erase alpha where the source is empty
// 11 subtract where the source is low
//                              23 inverse by source darkness   24 contrast marker
//                              25 normal onto a destination that may be transparent
// Modes 10 and 16 are not used; a kernel ignores any mode it does not implement. The layer blend
// modes "normal", "mul", "add" and "inverse" are drawn as 12 or 25, 13, 14 and 23.
#pragma once

#include <cstdint>

namespace tavu {

// Mode 25 by name: normal onto a destination that may be transparent.
inline constexpr int8_t kPaintOverMode = 25;

#pragma pack(push, 1)

// Blit record for 32-bit destinations. Packed: the 32-bit fields follow the bytes unaligned.
struct TBltInfo32 {
    int8_t mode = 0;
    uint8_t opacity = 255;
    // Mode 5 of BltSpan32 skips source pixels equal to this (callers use opaque blue 0xFF0000FF).
    uint32_t keyColor = 0;
    // The colour painted by the kernels whose source is 8-bit or 1-bit.
    uint32_t color = 0;
    uint32_t reserved = 0;
    // Read by the scaled blit of plain images: source positions start 512/65536 of a pixel on.
    uint8_t filter = 0;
    // Modes 13 and 23: the destination may be partly transparent, so the "over" blends are used.
    uint8_t over = 0;
    // Mode 17: the colour for each 8-bit source value.
    const uint32_t* colorTable = nullptr;

    TBltInfo32() {}
};

// Blit record for 8-bit and 1-bit destinations.
struct TBltInfo8 {
    int8_t mode = 0;
    uint8_t opacity = 255;
    // Mode 5 of BltSpan8 skips source values equal to this.
    uint8_t keyValue = 0;
    // The value painted by mode 15.
    uint8_t paintValue = 0;
    uint8_t reserved1 = 0;
    uint8_t reserved2 = 0;
    uint8_t reserved3 = 0;
    uint32_t reserved4 = 0;

    TBltInfo8() {}
};

// Fill record for 32-bit rows.
struct TFillInfo32 {
    int8_t mode = 0;
    uint8_t opacity = 255;
    uint32_t color = 0;

    TFillInfo32() {}
};

// Fill record for 8-bit and 1-bit rows.
struct TFillInfo8 {
    int8_t mode = 0;
    uint8_t opacity = 255;
    uint8_t value = 0;

    TFillInfo8() {}
};

#pragma pack(pop)

// Whether a blit in this mode leaves the destination alone where the source is all zeros, so that
// tiled blits may skip absent source tiles. False for 0 (copies the zeros), 11 (lowers where the
// source is low), 18 (paints where coverage is below 255) and 22 (erases where the source is
// transparent).
constexpr bool BlendModeSkipsEmptySource(int mode) {
    return mode != 0 && mode != 11 && mode != 18 && mode != 22;
}

}  // namespace tavu
