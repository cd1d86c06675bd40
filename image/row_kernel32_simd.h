// The vector paths of the 32-bit row kernels, one function per mode and instruction set. Each
// handles whole groups of pixels (4 for SSE2, 8 for AVX2, 16 for AVX-512) and answers how many it
// did; the kernel runs the per-pixel rule on the rest. The AVX2 ones live in a file compiled for
// AVX2 and may only be called when GetSimdLevel() answers Avx2, the AVX-512 ones in a file of
// their own, for when UseAvx512() answers true as well.
#pragma once

#include <cstdint>

namespace tavu {

// Modes 4 (normal by opacity) and 8 (multiply by opacity) of BltSpan32, opacity a > 0.
int Blt32NormalSse2(const uint32_t* s, uint32_t* d, int n, uint32_t a);
int Blt32NormalAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a);
int Blt32MultiplySse2(const uint32_t* s, uint32_t* d, int n, uint32_t a);
int Blt32MultiplyAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a);

// Mode 25 of BltSpan32 (normal onto a destination that may be transparent), opacity a > 0.
int Blt32NormalOntoAnySse2(const uint32_t* s, uint32_t* d, int n, uint32_t a);
int Blt32NormalOntoAnyAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a);
// Sixteen at a time, then the AVX2 groups; only where UseAvx512() answers true.
int Blt32NormalOntoAnyAvx512(const uint32_t* s, uint32_t* d, int n, uint32_t a);

// Mode 25 of StretchBltSpan32 on gathered samples s, opacity a > 0; keepZeroWeight selects the
// vector blend computation, which leaves an opaque pixel alone at weight 0.
int Stretch32NormalOntoAnySse2(const uint32_t* s, uint32_t* d, int n, uint32_t a, bool keepZeroWeight);
int Stretch32NormalOntoAnyAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a, bool keepZeroWeight);

// Mode 12 of BltSpan32 (normal by source alpha onto an opaque destination), opacity a > 0.
int Blt32NormalByAlphaAvx2(const uint32_t* s, uint32_t* d, int n, uint32_t a);

// Modes 13 (without the over flag) and 14 of BltSpan32 (weighted_blends_simd.h); vec selects the
// vector blend computation.
int Blt32AlphaWeightedSse2(int mode, const uint32_t* s, uint32_t* d, int n, uint32_t a, bool vec);
int Blt32AlphaWeightedAvx2(int mode, const uint32_t* s, uint32_t* d, int n, uint32_t a, bool vec);
// Modes 13 (without the over flag), 14, 21 and 22 of an 8-bit coverage painting the colour c.
int Coverage32Sse2(int mode, const uint8_t* v, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec);
int Coverage32Avx2(int mode, const uint8_t* v, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec);
// Modes 12, 13 (without the over flag), 14, 21 and 22 of a 1-bit source given one byte per pixel.
int Bits32Sse2(int mode, const uint8_t* bits, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec);
int Bits32Avx2(int mode, const uint8_t* bits, uint32_t* d, int n, uint32_t c, uint32_t a, bool vec);
// The same groups reading a packed 1-bit row from bit `at` on.
int BitsRow32Avx2(int mode, const uint8_t* row, int64_t at, uint32_t* d, int n, uint32_t c, uint32_t a,
                  bool vec);

// floor(num[i] / den[i]) for 0 <= num[i] <= 255 * den[i], 0 < den[i] < 65536, as the mode-25 paths
// divide, at the given level (tests prove the division on every denominator with it).
void FloorQuotientsSse2(const int32_t* num, const int32_t* den, int32_t* out, int n);
void FloorQuotientsAvx2(const int32_t* num, const int32_t* den, int32_t* out, int n);
void FloorQuotientsAvx512(const int32_t* num, const int32_t* den, int32_t* out, int n);

}  // namespace tavu
