#include "image/block_fill.h"

#include <emmintrin.h>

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

void StreamFillBlock32(uint32_t* p, int64_t n, uint32_t v) {
    while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) {
        *p++ = v;
        --n;
    }
    const __m128i four = _mm_set1_epi32(int32_t(v));
    for (; n >= 4; n -= 4, p += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p), four);
    for (; n > 0; --n) *p++ = v;
    // The streamed words reach memory before anything this thread stores after them.
    _mm_sfence();
}

}  // namespace tavu
