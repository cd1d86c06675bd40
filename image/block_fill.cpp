#include "image/block_fill.h"

#include <algorithm>
#include <cstring>

namespace tavu {

// Once the first element equals v, comparing the block with itself shifted by one element
// checks every neighbour pair: memcmp runs word-wide over the whole block.
bool IsBlockFilled8(const uint8_t* p, int64_t n, uint8_t v) {
    if (n <= 0) return true;
    return p[0] == v && std::memcmp(p, p + 1, size_t(n - 1)) == 0;
}

bool IsBlockFilled32(const uint32_t* p, int64_t n, uint32_t v) {
    if (n <= 0) return true;
    return p[0] == v && std::memcmp(p, p + 1, size_t(n - 1) * sizeof(uint32_t)) == 0;
}

void FillBlock32(uint32_t* p, int64_t n, uint32_t v) {
    if (n > 0) std::fill_n(p, size_t(n), v);
}

}  // namespace tavu
