#include "image/simd_level.h"

#include <cpuid.h>

#include <algorithm>

namespace tavu {

namespace {

bool HasAvx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool osSavesYmm = (c & bit_OSXSAVE) != 0;
    const bool avx = (c & bit_AVX) != 0;
    if (!osSavesYmm || !avx) return false;
    // XCR0 bits 1 and 2: the OS saves the SSE and AVX register state.
    uint32_t xcr0Low = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    if ((xcr0Low & 6u) != 6u) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_AVX2) != 0;
}

// AVX-512 F and BW, with the OS saving the mask and upper ZMM registers (XCR0 bits 5 to 7) as
// well as the AVX state.
bool HasAvx512() {
    if (!HasAvx2()) return false;
    uint32_t xcr0Low = 0, xcr0High = 0;
    __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
    if ((xcr0Low & 0xE6u) != 0xE6u) return false;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_AVX512F) != 0 && (b & bit_AVX512BW) != 0;
}

bool& Avx512Chosen() {
    static bool chosen = Avx512Supported();
    return chosen;
}

TSimdLevel& Chosen() {
    static TSimdLevel level = DetectSimdLevel();
    return level;
}

}  // namespace

TSimdLevel DetectSimdLevel() {
    static const TSimdLevel detected = [] {
        // SSE2 is part of x86-64 itself.
        return HasAvx2() ? TSimdLevel::Avx2 : TSimdLevel::Sse2;
    }();
    return detected;
}

TSimdLevel GetSimdLevel() {
    return Chosen();
}

void SetSimdLevelForTesting(TSimdLevel level) {
    Chosen() = TSimdLevel(std::min(int32_t(level), int32_t(DetectSimdLevel())));
}

int32_t SupportedSimdLevelCount() {
    return int32_t(DetectSimdLevel()) + 1;
}

bool Avx512Supported() {
    static const bool supported = HasAvx512();
    return supported;
}

bool UseAvx512() {
    return Avx512Chosen();
}

void SetAvx512ForTesting(bool enabled) {
    Avx512Chosen() = enabled && Avx512Supported();
}

}  // namespace tavu
