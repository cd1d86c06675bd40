// Pixel value types of the three depths. They are distinct types, so that templates over the
// depth (the tiled images) can tell them apart, and convert freely to and from their values.
#pragma once

#include <cstdint>

namespace tavu {

// A 32-bit word 0xAARRGGBB.
struct TBpp32 {
    uint32_t value = 0;
    constexpr TBpp32() = default;
    constexpr TBpp32(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }
};

// A byte 0 to 255.
struct TBpp8 {
    uint8_t value = 0;
    constexpr TBpp8() = default;
    constexpr TBpp8(uint8_t v) : value(v) {}
    constexpr operator uint8_t() const { return value; }
};

// A byte holding 0 or 1.
struct TBpp1 {
    uint8_t value = 0;
    constexpr TBpp1() = default;
    constexpr TBpp1(uint8_t v) : value(v) {}
    constexpr operator uint8_t() const { return value; }
};

// Each takes its value unchanged; opaque black is MakeBpp32(0xff000000).
constexpr TBpp32 MakeBpp32(uint32_t colour) {
    return TBpp32(colour);
}
constexpr TBpp8 MakeBpp8(uint8_t value) {
    return TBpp8(value);
}
constexpr TBpp1 MakeBpp1(uint8_t value) {
    return TBpp1(value);
}

}  // namespace tavu
