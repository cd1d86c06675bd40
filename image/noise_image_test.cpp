/*
 * Checks that coordinates wrap at 512 and that the seed alone decides the pattern, by comparing
 * the image with the generator's own draws.
 */
#include "image/noise_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/random.h"

using namespace tavu;

TEST(NoiseImage, WrapsAndRepeatsPerSeed) {
    EXPECT_EQ(GetNoisePixel(-1, 0), GetNoisePixel(511, 0));
    EXPECT_EQ(GetNoisePixel(3, -512), GetNoisePixel(3, 0));
    EXPECT_EQ(GetNoisePixel(700, 1030), GetNoisePixel(188, 6));

    // Filling draws the low byte of each value of the program's generator, row by row.
    InitNoiseImageWithSeed(42);
    // The fill has moved the shared generator on, so it is seeded again to replay the same draws.
    SeedRandom(42);
    for (int x = 0; x < 512; ++x) EXPECT_EQ(GetNoisePixel(x, 0), uint8_t(DrawRandom())) << x;
    EXPECT_EQ(GetNoisePixel(0, 1), uint8_t(DrawRandom()));

    InitNoiseImageWithSeed(9);
    std::vector<uint8_t> first;
    for (int i = 0; i < 512; ++i) first.push_back(GetNoisePixel(i, i));
    InitNoiseImageWithSeed(10);
    int same = 0;
    for (int i = 0; i < 512; ++i) same += GetNoisePixel(i, i) == first[size_t(i)];
    // Unrelated bytes agree about once in 256, so around 2 of the 512 samples match by chance.
    EXPECT_LT(same, 40);
    InitNoiseImageWithSeed(9);
    for (int i = 0; i < 512; ++i) EXPECT_EQ(GetNoisePixel(i, i), first[size_t(i)]);
}
