#include "image/streaming_copy.h"

#include <emmintrin.h>

#include <cstring>

#include "image/simd_level.h"

namespace tavu {

namespace {

// The rule: a plain copy.
void CopyRowPlain(uint32_t* dst, const uint32_t* src, int32_t count) {
    std::memcpy(dst, src, size_t(count) * sizeof(uint32_t));
}

// Single pixels up to a 16-byte boundary of the destination, then four at a time, then the rest;
// all with streaming stores, so no part of the row is read into the cache.
void CopyRowStreamingSse2(uint32_t* dst, const uint32_t* src, int32_t count) {
    int32_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(src[i]));
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 12));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 4), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 8), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 12), d);
    }
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; i < count; ++i) _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(src[i]));
}

}  // namespace

void CopyRowStreaming(uint32_t* dst, const uint32_t* src, int32_t count) {
    if (!dst || !src || count <= 0) return;
    if (GetSimdLevel() == TSimdLevel::Scalar)
        CopyRowPlain(dst, src, count);
    else
        CopyRowStreamingSse2(dst, src, count);
}

void FinishStreamingCopies() {
    _mm_sfence();
}

}  // namespace tavu
