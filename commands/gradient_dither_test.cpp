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
    const CDither reference = DitherFromSettings(settings);
    for (int32_t level : {0, 17, 100, 128, 200, 255})
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(bayer(x, 1, uint8_t(level)), reference.Threshold(x, 1, uint8_t(level)) ? 1 : 0);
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
