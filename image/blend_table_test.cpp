/*
 * Pins entries of the shared blend tables to worked numbers and checks the noise sequence and the
 * update rectangle. The tests work on the live objects from GetBltTable and GetBltUpdateRect, so
 * whatever one changes stays changed; the noise test therefore ends by refilling with seed 0.
 */
#include "image/blend_table.h"

#include <gtest/gtest.h>

#include "image/random.h"

namespace tavu {
namespace {

TEST(BltTable, GammaDistanceAndProductExamples) {
    const CBltTable& t = GetBltTable();
    struct {
        int v, want;
    } gamma[] = {{0, 0}, {20, 0}, {21, 1}, {64, 12}, {128, 55}, {192, 136}, {254, 252}, {255, 255}};
    for (auto g : gamma) EXPECT_EQ(t.gammaTable[g.v], g.want) << "gamma " << g.v;

    EXPECT_EQ(t.distanceTable[0], 0);
    EXPECT_EQ(t.distanceTable[1], 65536);
    EXPECT_EQ(t.distanceTable[4 * 512 + 3], 5 * 65536);     // (x 3, y 4)
    EXPECT_EQ(t.distanceTable[1 * 512 + 1], 92681);         // sqrt(2) truncated in 16.16
    EXPECT_EQ(t.distanceTable[511 * 512 + 511], 47360450);  // 722.663 * 65536, truncated

    EXPECT_EQ(t.productTable[255 * 256 + 255], 255);
    EXPECT_EQ(t.productTable[200 * 256 + 0], 0);
    EXPECT_EQ(t.productTable[128 * 256 + 128], 64);
    // 254 * 1 / 255 truncates to 0, where rounding to nearest would give 1.
    EXPECT_EQ(t.productTable[254 * 256 + 1], 0);
}

TEST(BltTable, LaneWeightsLeaveAlphaLaneZero) {
    const CBltTable& t = GetBltTable();
    // An index of 256 + i reaches the falling half of a table: 256 + 10 in mmxBlendWeights holds
    // 255 - 10 = 245.
    struct Row {
        const TLaneWeights* table;
        int index, colour;
    } rows[] = {
        {t.mmxScaledWeights, 0, 0},
        {t.mmxScaledWeights, 255, 255 * 128},
        {t.mmxScaledWeights, 256 + 0, 255 * 128},
        {t.mmxScaledWeights, 256 + 255, 0},
        {t.mmxBlendWeights, 0, 1},
        {t.mmxBlendWeights, 255, 256},
        {t.mmxBlendWeights, 256 + 10, 245},
        {t.mmxWeights, 7, 7},
        {t.mmxWeights, 256 + 7, 248},
    };
    for (const Row& r : rows) {
        const TLaneWeights& e = r.table[r.index];
        EXPECT_EQ(e.lane[0], r.colour) << r.index;
        EXPECT_EQ(e.lane[1], r.colour) << r.index;
        EXPECT_EQ(e.lane[2], r.colour) << r.index;
        EXPECT_EQ(e.lane[3], 0) << r.index;
    }
}

TEST(BltTable, NoiseComesFromTheProgramGeneratorSeededWithZero) {
    CBltTable& t = GetBltTable();
    // These twelve values fix both the generator's sequence for seed 0 and the modulo 255, so a
    // change to either fails here.
    const int start[] = {91, 130, 17, 70, 181, 232, 0, 40, 253, 16, 79, 23};
    t.FillNoise(0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(t.noiseTable[i], start[i]) << i;
    for (int i = 0; i < CBltTable::kNoiseEntries; ++i) EXPECT_LE(t.noiseTable[i], 254);

    // Refilling moves the shared generator exactly 1024 draws past the seed.
    SeedRandom(0);
    for (int i = 0; i < CBltTable::kNoiseEntries; ++i) DrawRandom();
    const int32_t next = DrawRandom();
    t.FillNoise(0);
    EXPECT_EQ(DrawRandom(), next);

    t.FillNoise(5);
    // Three entries are packed into one number, so the check fails only if all three equal the
    // start for seed 0.
    EXPECT_NE(t.noiseTable[0] * 65536 + t.noiseTable[1] * 256 + t.noiseTable[2], 91 * 65536 + 130 * 256 + 17);
    t.FillNoise(0);  // leave the shared table as the program builds it
}

TEST(BltTable, UpdateRectangleIsOneGlobal) {
    NRECT& r = GetBltUpdateRect();
    r.Set(1, 2, 3, 4);
    // r refers to this thread's rectangle, so a change made through it shows in the next call.
    EXPECT_EQ(GetBltUpdateRect(), NRECT(1, 2, 3, 4));
    r.Clear();
    EXPECT_TRUE(GetBltUpdateRect().IsEmpty());
}

}  // namespace
}  // namespace tavu
