/*
 * Checks that the level set for testing can go down to scalar but is capped at what the processor
 * supports.
 */
#include "image/simd_level.h"

#include <gtest/gtest.h>

namespace {

using tavu::TSimdLevel;

TEST(SimdLevel, TestsCanLowerTheLevelButNeverRaiseItPastTheProcessor) {
    const TSimdLevel detected = tavu::DetectSimdLevel();
    EXPECT_GE(int32_t(detected), int32_t(TSimdLevel::Sse2));  // x86-64 always has SSE2
    EXPECT_EQ(tavu::SupportedSimdLevelCount(), int32_t(detected) + 1);
    tavu::SetSimdLevelForTesting(TSimdLevel::Scalar);
    EXPECT_EQ(tavu::GetSimdLevel(), TSimdLevel::Scalar);
    // Avx2 is the highest level, so the cap turns this request into the detected one.
    tavu::SetSimdLevelForTesting(TSimdLevel::Avx2);
    EXPECT_EQ(tavu::GetSimdLevel(), detected);
}

}  // namespace
