// Functions that use AVX2 carry this attribute and run only after GetSimdLevel (simd_level.h) has
// answered Avx2; the rest of their file stays compiled for the baseline processor.
#pragma once

#define SORVEL_TARGET_AVX2 __attribute__((target("avx2")))
