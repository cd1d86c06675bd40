// pixman works on premultiplied pixels; our images are not. The benchmarks hand it the same
// pixels premultiplied, so both sides blend the same picture.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t a = pixels[i] >> 24;
        uint32_t p = a << 24;
        for (int shift = 0; shift < 24; shift += 8) p |= (((pixels[i] >> shift) & 0xFFu) * a / 255) << shift;
        out[i] = p;
    }
    return out;
}
