// Cloud and sand: the octave grids and amplitudes of the worked sizes, the same noise for the same
// seed, opaque mixes of the two colours, the mask as opacity, and the refusal of octave images that
// cannot fit.
#include "filters/cloud_noise.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavu {
namespace {

std::vector<int32_t> Cells(const TNoiseOctaves& o) { return std::vector<int32_t>(o.cells, o.cells + o.count); }

TEST(CloudNoise, OctavesFollowTheRectanglesPowerOfTwoSize) {
    const TNoiseOctaves cloud = NoiseOctaves(100, 60, false), sand = NoiseOctaves(100, 60, true);
    EXPECT_EQ(cloud.size, 128);
    EXPECT_EQ(Cells(cloud), (std::vector<int32_t>{2, 4, 8, 16, 32, 64}));
    EXPECT_EQ(std::vector<int32_t>(cloud.amplitude, cloud.amplitude + 6), (std::vector<int32_t>{255, 127, 63, 31, 15, 7}));
    EXPECT_EQ(Cells(sand), (std::vector<int32_t>{2, 4, 8, 16, 32, 64, 128, 256}));
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(sand.amplitude[i], 62);
    EXPECT_EQ(Cells(NoiseOctaves(1024, 10, false)), (std::vector<int32_t>{4, 8, 16, 32, 64, 128}));
    EXPECT_EQ(Cells(NoiseOctaves(4096, 4096, false)), (std::vector<int32_t>{16, 32, 64, 128, 256, 512}));
    EXPECT_EQ(NoiseOctaves(10, 4096, true).cells[7], 2048);
    const TNoiseOctaves one = NoiseOctaves(1, 1, true);
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.amplitude[0], 510);
}

TFilterTarget Rect(int32_t w, int32_t h) {
    TFilterTarget t;
    t.rect = NRECT(0, 0, w, h);
    return t;
}

TEST(CloudNoise, TheSeedRepeatsTheNoiseAndTheMixIsOpaque) {
    for (const bool sand : {false, true}) {
        SCOPED_TRACE(sand ? "sand" : "cloud");
        const auto run = [sand](int32_t seed, CImageTile8* g) {
            g->Resize(100, 60);
            SetCloudSeed(seed);
            return sand ? SandNoise8(Rect(100, 60), g, 255, 0) : CloudNoise8(Rect(100, 60), g, 255, 0);
        };
        CImageTile8 a, b, c;
        ASSERT_TRUE(run(7, &a));
        run(7, &b);
        run(8, &c);
        int32_t same = 0, differ = 0, lo = 255, hi = 0;
        for (int32_t y = 0; y < 60; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                same += a.GetPixel(x, y) == b.GetPixel(x, y);
                differ += a.GetPixel(x, y) != c.GetPixel(x, y);
                lo = std::min<int32_t>(lo, a.GetPixel(x, y));
                hi = std::max<int32_t>(hi, a.GetPixel(x, y));
            }
        EXPECT_EQ(same, 6000);
        EXPECT_GT(differ, 3000);
        EXPECT_GT(hi - lo, 40) << "the noise varies";
    }
    // Two equal colours give that colour everywhere, opaque whatever their alpha.
    CImageTile32 g;
    g.Resize(50, 40);
    SetCloudSeed(1);
    ASSERT_TRUE(CloudNoise(Rect(50, 40), &g, 0x00123456u, 0x00123456u));
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 50; ++x) ASSERT_EQ(g.GetPixel(x, y), 0xFF123456u);
}

TEST(CloudNoise, TheMaskIsTheOpacityAndZeroOutsideIt) {
    CImageTile8 g, mask;
    g.Resize(64, 64);
    mask.Resize(32, 32);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) mask.SetPixel(x, y, 255);
    TFilterTarget t = Rect(64, 64);
    t.mask = &mask;
    t.offsetX = -16;  // grid pixel (x, y) reads mask pixel (x - 16, y)
    SetCloudSeed(3);
    ASSERT_TRUE(SandNoise8(t, &g, 200, 200));
    EXPECT_EQ(g.GetPixel(16, 5), 200);
    EXPECT_EQ(g.GetPixel(47, 31), 200);
    EXPECT_EQ(g.GetPixel(15, 5), 0) << "mask coordinates left of the mask";
    EXPECT_EQ(g.GetPixel(48, 5), 0);
    EXPECT_EQ(g.GetPixel(20, 32), 0);
}

TEST(CloudNoise, OctavesThatCannotFitAreRefusedBeforeDrawing) {
    // Sand over 70000 pixels: octaves up to 65536 x 65536 bytes.
    CImageTile8 g;
    g.Resize(70000, 2);
    SetCloudSeed(1);
    EXPECT_FALSE(SandNoise8(Rect(70000, 2), &g, 255, 0));
    EXPECT_FALSE(g.HasTiles());
    // The cloud keeps to six octaves and fits.
    EXPECT_TRUE(CloudNoise8(Rect(70000, 2), &g, 255, 0));
}

}  // namespace
}  // namespace tavu
