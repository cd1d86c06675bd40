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

// Within the AVX2 level, a kernel may have a path for AVX-512 (512-bit registers with the byte and
// word operations) giving the pixels of its AVX2 path: it runs where the processor and the
// operating system support AVX-512, unless a test has turned it off.
bool Avx512Supported();
bool UseAvx512();
// Tests run both paths through this; it never turns on what the processor lacks.
void SetAvx512ForTesting(bool enabled);

}  // namespace tavu
