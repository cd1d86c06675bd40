/*
 * Turns rows of 3-byte and 4-byte pixels into 32-bit pixels. Each public converter reads the
 * current vector level on every call and picks the AVX2 loop or the scalar one. An AVX2 loop does
 * whole groups of eight and then hands the remaining pixels to its scalar counterpart, so the end
 * of a row follows the scalar rule directly.
 */
#include "image/picture_rows.h"

#include <immintrin.h>

#include "image/simd_level.h"
#include "image/simd_target.h"

namespace tavu {

namespace {

void RgbToPixelsScalar(const uint8_t* rgb, int32_t w, uint32_t* out) {
    for (int32_t x = 0; x < w; ++x, rgb += 3)
        out[x] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
}

// Eight pixels at a time: each 128-bit half takes the 12 bytes of four pixels, loaded 16 bytes
// wide, so the loop stops where a load would pass the row's last byte.
SORVEL_TARGET_AVX2 void RgbToPixelsAvx2(const uint8_t* rgb, int32_t w, uint32_t* out) {
    // The shuffle works inside each 128-bit half, so both halves carry the same indices. Index -1
    // writes a zero byte, which the OR with alpha then fills with 255.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1,  //
                                           2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    int32_t x = 0;
    // The second load ends at byte 28 of the group, while nine pixels have only 27 bytes and ten
    // have 30. So w = 9 is all scalar, and w = 10 does one step and leaves two pixels.
    for (; x + 10 <= w; x += 8) {
        const uint8_t* p = rgb + 3 * x;
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_or_si256(_mm256_shuffle_epi8(bytes, order), alpha));
    }
    RgbToPixelsScalar(rgb + 3 * x, w - x, out + x);
}

void RgbaToPixelsScalar(const uint8_t* rgba, int32_t w, uint32_t* out) {
    for (int32_t x = 0; x < w; ++x, rgba += 4)
        out[x] = uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

// Eight pixels at a time, red and blue exchanged in each.
SORVEL_TARGET_AVX2 void RgbaToPixelsAvx2(const uint8_t* rgba, int32_t w, uint32_t* out) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    int32_t x = 0;
    // Eight 4-byte pixels fill the 32-byte load exactly, so no margin is needed here.
    for (; x + 8 <= w; x += 8) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_shuffle_epi8(bytes, order));
    }
    RgbaToPixelsScalar(rgba + 4 * x, w - x, out + x);
}

}  // namespace

void RgbaToPixels(const uint8_t* rgba, int32_t w, uint32_t* out) {
    // Every level but Avx2 takes the scalar path, Sse2 included.
    if (GetSimdLevel() == TSimdLevel::Avx2)
        RgbaToPixelsAvx2(rgba, w, out);
    else
        RgbaToPixelsScalar(rgba, w, out);
}

void RgbToPixels(const uint8_t* rgb, int32_t w, uint32_t* out) {
    if (GetSimdLevel() == TSimdLevel::Avx2)
        RgbToPixelsAvx2(rgb, w, out);
    else
        RgbToPixelsScalar(rgb, w, out);
}

}  // namespace tavu
