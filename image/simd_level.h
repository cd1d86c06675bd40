// The vector instruction sets the hot pixel kernels may use. Every kernel gives the same pixels
// at every level (the scalar code is the rule); the level only chooses how fast they come. It is
// independent of the processor level of the blends, which chooses between two computations.
#pragma once

#include <cstdint>

namespace tavu {

enum class TSimdLevel : int32_t { Scalar = 0, Sse2 = 1, Avx2 = 2 };

// The best level this processor and operating system run (AVX2 needs the OS to save the wide
// registers); asked of the processor once.
TSimdLevel DetectSimdLevel();

// The level the kernels use: the detected one unless a test lowered it.
TSimdLevel GetSimdLevel();

// Tests run each kernel at every level through this; a level above the detected one is lowered
// to it, so a test never runs instructions the processor lacks.
void SetSimdLevelForTesting(TSimdLevel level);

// Every level this processor runs, lowest first: what tests loop over.
int32_t SupportedSimdLevelCount();

}  // namespace tavu
