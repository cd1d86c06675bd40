// Whether a block of bytes holds only zeros: how the tile grids tell a row or a tile that need not
// be kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavu {

// True when the n bytes (a multiple of 8) are all 0.
inline bool IsZeroBlock(const uint8_t* p, size_t n) {
    uint64_t bits = 0;
    for (size_t i = 0; i < n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        bits |= w;
    }
    return bits == 0;
}

}  // namespace tavu
