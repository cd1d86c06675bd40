// Fills into 1-bit layers binarise with the program's settings unless a dither was installed.
#include <gtest/gtest.h>

#include "commands/gradient_fill.h"
#include "filters/dither.h"
#include "support/manga_system.h"

namespace tavu {
namespace {

TEST(GradientDither, FillsTakeTheSettingsBinarisationUnlessOneIsInstalled) {
    EXPECT_FALSE(GetGradientDither(nullptr));
    CMangaSystem settings;
    settings.ditherStyle = CDither::kBayer4;
    const TGradientDither bayer = GetGradientDither(&settings);
    ASSERT_TRUE(bayer);
    // Row 1 of the Bayer matrix is 12, 4, 14, 6: a pixel is set above 16 times its entry, that is
    // above 192, 64, 224 and 96.
    const struct {
        uint8_t level;
        uint8_t bits[4];
    } cases[] = {{0, {0, 0, 0, 0}},   {17, {0, 0, 0, 0}},  {100, {0, 1, 0, 1}},
                 {128, {0, 1, 0, 1}}, {200, {1, 1, 0, 1}}, {255, {1, 1, 1, 1}}};
    for (const auto& c : cases)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(bayer(x, 1, c.level), c.bits[x]) << int(c.level) << " " << x;
    // A later change of the settings reaches the next fill.
    settings.ditherStyle = CDither::kThreshold;
    EXPECT_EQ(GetGradientDither(&settings)(0, 0, 127), 0);
    EXPECT_EQ(GetGradientDither(&settings)(0, 0, 128), 1);

    SetGradientDither([](int32_t, int32_t, uint8_t) -> uint8_t { return 1; });
    EXPECT_EQ(GetGradientDither(&settings)(0, 0, 0), 1);
    SetGradientDither(nullptr);
}

}  // namespace
}  // namespace tavu
