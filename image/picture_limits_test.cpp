// The table of picture limits by use, the scopes that put a use in force for the readers inside
// them, and the reasons a refusal gives.
#include "image/picture_limits.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace tavu {
namespace {

constexpr EPictureUse kAllUses[] = {EPictureUse::kDocument,    EPictureUse::kClipboard,
                                    EPictureUse::kObjectImage, EPictureUse::kPreview,
                                    EPictureUse::kPattern,     EPictureUse::kBrushTip};

TEST(PictureLimits, EveryUseHasItsLimitWithinTheCanvas) {
    for (EPictureUse use : kAllUses) {
        const TPictureSizeLimit limit = PictureSizeLimit(use);
        EXPECT_GE(limit.side, 4096) << limit.name;
        EXPECT_LE(limit.side, kMaxImageSide) << limit.name;
        EXPECT_LE(limit.pixels, int64_t(limit.side) * limit.side) << limit.name;
        EXPECT_GE(limit.pixels, int64_t(4096) * 4096) << limit.name;
    }
    // The uses stand in the order of their limits, the smallest last.
    for (size_t i = 1; i < std::size(kAllUses); ++i) {
        EXPECT_LE(PictureSizeLimit(kAllUses[i]).pixels, PictureSizeLimit(kAllUses[i - 1]).pixels);
        EXPECT_LE(PictureSizeLimit(kAllUses[i]).side, PictureSizeLimit(kAllUses[i - 1]).side);
    }
    EXPECT_EQ(PictureSizeLimit(EPictureUse::kDocument).pixels, int64_t(kMaxImageSide) * kMaxImageSide);
}

TEST(PictureLimits, AScopePutsItsUseInForceAndNeverLoosensTheOneAroundIt) {
    ASSERT_EQ(CurrentPictureLimit().pixels, PictureSizeLimit(EPictureUse::kDocument).pixels);
    EXPECT_TRUE(IsPictureSizeAllowed(kMaxImageSide, kMaxImageSide));
    {
        CPictureUseScope pattern(EPictureUse::kPattern);
        EXPECT_TRUE(IsPictureSizeAllowed(8192, 4096));
        EXPECT_FALSE(IsPictureSizeAllowed(8193, 1));
        EXPECT_FALSE(IsPictureSizeAllowed(8192, 8192));  // the sides fit, the pixels do not
        {
            CPictureUseScope tip(EPictureUse::kBrushTip);
            EXPECT_FALSE(IsPictureSizeAllowed(4097, 1));
            EXPECT_NE(PictureSizeRefusal(5000, 5000).find("a brush tip"), std::string::npos);
        }
        {
            // A larger use inside a smaller one keeps the smaller.
            CPictureUseScope document(EPictureUse::kDocument);
            EXPECT_FALSE(IsPictureSizeAllowed(8193, 1));
            EXPECT_NE(PictureSizeRefusal(9000, 1).find("a pattern"), std::string::npos);
        }
        EXPECT_TRUE(IsPictureSizeAllowed(8192, 4096));
    }
    EXPECT_TRUE(IsPictureSizeAllowed(kMaxImageSide, kMaxImageSide));
    EXPECT_FALSE(IsPictureSizeAllowed(kMaxImageSide + 1, 1));
    EXPECT_FALSE(IsPictureSizeAllowed(0, 1));
    EXPECT_EQ(PictureSizeRefusal(0, 5), "the picture's size is outside 1 to 32760 pixels");
    EXPECT_EQ(PictureSizeRefusal(40000, 5), "the picture's size is outside 1 to 32760 pixels");
}

// A reader goes over the pixels of the use's largest picture at most 8 times, whatever the size of
// the picture it reads.
TEST(PictureLimits, WorkCountsPassesOverTheLargestPictureOfTheUse) {
    for (EPictureUse use : {EPictureUse::kDocument, EPictureUse::kPreview}) {
        CPictureUseScope scope(use);
        const int64_t pixels = PictureSizeLimit(use).pixels;
        EXPECT_TRUE(IsPictureWorkAllowed(100, 100, pixels * 8));
        EXPECT_FALSE(IsPictureWorkAllowed(100, 100, pixels * 8 + 1));
    }
    CPictureUseScope preview(EPictureUse::kPreview);
    EXPECT_EQ(PictureWorkRefusal(100, 100),
              "the picture (100 x 100 pixels) takes more work to read than a preview may take");
}

// The budget that tests and fuzz targets lower holds inside every use.
TEST(PictureLimits, TheLoweredBudgetHoldsInsideEveryUse) {
    const int64_t saved = GetPicturePixelBudget();
    SetPicturePixelBudget(100);
    EXPECT_TRUE(IsPictureSizeAllowed(10, 10));
    EXPECT_FALSE(IsPictureSizeAllowed(10, 11));
    CPictureUseScope tip(EPictureUse::kBrushTip);
    EXPECT_EQ(CurrentPictureLimit().pixels, 100);
    SetPicturePixelBudget(saved);
}

}  // namespace
}  // namespace tavu
