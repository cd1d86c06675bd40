#include "image/picture_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/simd_level.h"

namespace tavu {
namespace {

// Every width up to a few vector steps, at every level, gives the pixels of the rule, and nothing
// is written past the row.
TEST(PictureRows, RgbRowsBecomeOpaquePixelsAtEveryLevel) {
    for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level) {
        SetSimdLevelForTesting(TSimdLevel(level));
        for (int32_t w = 0; w <= 40; ++w) {
            std::vector<uint8_t> rgb(size_t(w) * 3);
            for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37 + 11);
            std::vector<uint32_t> out(size_t(w) + 1, 0x12345678u);
            RgbToPixels(rgb.data(), w, out.data());
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(out[size_t(x)], 0xFF000000u | uint32_t(rgb[3 * x]) << 16 | uint32_t(rgb[3 * x + 1]) << 8 |
                                              rgb[3 * x + 2])
                    << "level " << level << ", width " << w << ", pixel " << x;
            EXPECT_EQ(out[size_t(w)], 0x12345678u) << "level " << level << ", width " << w;
        }
    }
    SetSimdLevelForTesting(DetectSimdLevel());
}

TEST(PictureRows, RgbaRowsBecomePixelsAtEveryLevel) {
    for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level) {
        SetSimdLevelForTesting(TSimdLevel(level));
        for (int32_t w = 0; w <= 40; ++w) {
            std::vector<uint8_t> rgba(size_t(w) * 4);
            for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37 + 11);
            std::vector<uint32_t> out(size_t(w) + 1, 0x12345678u);
            RgbaToPixels(rgba.data(), w, out.data());
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(out[size_t(x)], uint32_t(rgba[4 * x + 3]) << 24 | uint32_t(rgba[4 * x]) << 16 |
                                              uint32_t(rgba[4 * x + 1]) << 8 | rgba[4 * x + 2])
                    << "level " << level << ", width " << w << ", pixel " << x;
            EXPECT_EQ(out[size_t(w)], 0x12345678u) << "level " << level << ", width " << w;
        }
    }
    SetSimdLevelForTesting(DetectSimdLevel());
}

}  // namespace
}  // namespace tavu
