// The generator's state carried across a split: skipping draws lands where drawing them one by one
// does, and a copy of the state draws the same numbers as the generator.
#include "image/random.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

TEST(Random, SkippingDrawsLandsWhereDrawingThemDoes) {
    for (const uint64_t draws : {0ull, 1ull, 2ull, 3ull, 7ull, 1000ull, 65537ull, 300001ull}) {
        SeedRandom(4242);
        const uint32_t start = GetRandomState();
        for (uint64_t i = 0; i < draws; ++i) DrawRandom();
        EXPECT_EQ(SkipRandom(start, draws), GetRandomState()) << draws;
    }
}

TEST(Random, ACopyOfTheStateDrawsTheGeneratorsNumbers) {
    SeedRandom(17);
    uint32_t copy = GetRandomState();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(DrawRandomFrom(&copy), DrawRandom()) << i;
    SetRandomState(copy);
    uint32_t again = copy;
    EXPECT_EQ(DrawRandom(), DrawRandomFrom(&again));
}

}  // namespace
}  // namespace tavu
