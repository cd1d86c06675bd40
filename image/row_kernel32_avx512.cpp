// The AVX-512 paths of the 32-bit row kernels. This file alone is compiled for AVX-512 (see
// CMakeLists.txt) and includes nothing but the templated kernels and the AVX-512 operations, so
// no function compiled here can stand in for one of the other builds; the groups too short for it
// go to the AVX2 path in its own file.
// GCC 12's own AVX-512 intrinsics start many results from an undefined register and then warn,
// where they are inlined, that it is or may be used uninitialized; it is not (later GCCs are
// quiet).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "image/normal_onto_any_simd.h"
#include "image/row_kernel32_simd.h"
#include "image/simd_ops_avx512.h"

namespace tavu {

using simd::TAvx512Ops;

int Blt32NormalOntoAnyAvx512(const uint32_t* s, uint32_t* d, int n, uint32_t a) {
    const int done = simd::NormalOntoAnyGroups<TAvx512Ops>(s, d, n, a);
    return done + Blt32NormalOntoAnyAvx2(s + done, d + done, n - done, a);
}

void FloorQuotientsAvx512(const int32_t* num, const int32_t* den, int32_t* out, int n) {
    simd::FloorQuotients<TAvx512Ops>(num, den, out, n);
}

}  // namespace tavu
