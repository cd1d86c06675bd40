// Growing coverage by a square matches the plain maximum over the square for every radius, at the
// image's borders too, and in place.
#include "image/coverage_dilate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "image/image8.h"
#include "image/random.h"

namespace tavu {
namespace {

// Brute-force reference for the sliding maximum. Near the borders the square leaves the image, and
// the comparison relies on GetPixel adding nothing to the maximum there.
uint8_t PlainMax(const CImage8& src, int32_t x, int32_t y, int32_t r) {
    uint8_t m = 0;
    for (int32_t j = y - r; j <= y + r; ++j)
        for (int32_t i = x - r; i <= x + r; ++i) m = std::max(m, src.GetPixel(i, j));
    return m;
}

TEST(CoverageDilate, EveryValueBecomesTheLargestOfItsSquare) {
    SeedRandom(7);
    CImage8 src(23, 9);
    // About one pixel in seven is drawn at random and the rest stay 0, so small squares still give
    // differing maxima.
    for (int32_t y = 0; y < src.height; ++y)
        for (int32_t x = 0; x < src.width; ++x)
            src.SetPixel(x, y, DrawRandom() % 7 == 0 ? uint8_t(DrawRandom()) : 0);
    // Radius 11 already exceeds the height of 9, and 40 exceeds both sides, which makes
    // DilateCoverage clamp it to 23.
    for (int32_t r : {0, 1, 2, 3, 5, 11, 40}) {
        CImage8 out;
        ASSERT_TRUE(DilateCoverage(src, r, &out));
        ASSERT_EQ(out.width, 23);
        ASSERT_EQ(out.height, 9);
        for (int32_t y = 0; y < src.height; ++y)
            for (int32_t x = 0; x < src.width; ++x)
                ASSERT_EQ(out.GetPixel(x, y), PlainMax(src, x, y, std::min(r, 40)))
                    << r << " at " << x << "," << y;
    }
    // src stays untouched as the reference while the copy is overwritten in place; (22, 0) is the
    // top right corner.
    CImage8 copy(src);
    ASSERT_TRUE(DilateCoverage(copy, 2, &copy));
    EXPECT_EQ(copy.GetPixel(4, 4), PlainMax(src, 4, 4, 2));
    EXPECT_EQ(copy.GetPixel(22, 0), PlainMax(src, 22, 0, 2));
}

}  // namespace
}  // namespace tavu
