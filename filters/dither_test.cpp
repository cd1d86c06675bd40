// The program's binarisation: each style's bit for a few levels and places.
#include "filters/dither.h"

#include <gtest/gtest.h>

#include "support/manga_system.h"

namespace tavu {
namespace {

int32_t CountSet(const CDither& d, uint8_t level, int32_t size) {
    int32_t n = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) n += d.Threshold(x, y, level) ? 1 : 0;
    return n;
}

TEST(Dither, EachStyleSetsBitsByItsRule) {
    CDither d;
    EXPECT_EQ(d.GetStyle(), CDither::kHalftone);
    EXPECT_EQ(d.GetLines(), 60);

    d.SetStyle(CDither::kThreshold);
    EXPECT_FALSE(d.Threshold(3, 5, 127));
    EXPECT_TRUE(d.Threshold(3, 5, 128));

    // Bayer 4 x 4: entry m sets the bit when m * 16 < level; the pattern repeats every 4 pixels,
    // left of and above the origin too.
    const struct {
        int32_t style, x, y;
        uint8_t level;
        bool set;
    } table[] = {
        {CDither::kBayer4, 0, 0, 1, true},      {CDither::kBayer4, 0, 0, 0, false},
        {CDither::kBayer4, 1, 0, 128, false},   {CDither::kBayer4, 1, 0, 129, true},
        {CDither::kBayer4, 3, 3, 80, false},    {CDither::kBayer4, 3, 3, 81, true},
        {CDither::kBayer4, -3, 0, 129, true},   {CDither::kBayer4, 5, 4, 129, true},
        {CDither::kHorizontalLines, 7, 0, 1, true}, {CDither::kHorizontalLines, 7, 1, 32, false},
        {CDither::kHorizontalLines, 7, 1, 33, true}, {CDither::kVerticalLines, 1, 9, 33, true},
        {CDither::kVerticalLines, 0, 9, 0, false},
    };
    for (const auto& c : table) {
        d.SetStyle(c.style);
        EXPECT_EQ(d.Threshold(c.x, c.y, c.level), c.set) << c.style << " " << c.x << "," << c.y << " " << int(c.level);
    }
    // Lines ink whole rows (or columns).
    d.SetStyle(CDither::kHorizontalLines);
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(d.Threshold(x, 2, 40), d.Threshold(0, 2, 40));
    // Unknown styles fall back to the threshold.
    d.SetStyle(9);
    EXPECT_EQ(d.GetStyle(), CDither::kThreshold);
}

TEST(Dither, EveryStyleGrowsDarkerWithTheLevelAndKeepsTheEnds) {
    for (int32_t style = 0; style <= 4; ++style) {
        CDither d;
        d.SetStyle(style);
        d.SetScreen(85, 600);
        int32_t previous = 0;
        for (int32_t level = 0; level <= 255; level += 15) {
            const int32_t n = CountSet(d, uint8_t(level), 40);
            EXPECT_GE(n, previous) << style << " " << level;
            previous = n;
        }
        EXPECT_EQ(CountSet(d, 0, 40), 0) << style;
        EXPECT_EQ(CountSet(d, 255, 40), 1600) << style;
    }
}

TEST(Dither, TheSettingsRecordCarriesStyleLinesAndResolution) {
    CMangaSystem settings;
    CDither d = DitherFromSettings(settings);
    EXPECT_EQ(d.GetStyle(), CDither::kHalftone);
    EXPECT_EQ(d.GetLines(), 60);
    d.SetScreen(0, -5);  // no lines or resolution: at least one line, 600 dpi
    EXPECT_EQ(d.GetLines(), 1);
    EXPECT_EQ(d.GetDpi(), 600);
    d.SetScreen(30, 350);
    d.SetStyle(CDither::kBayer4);
    StoreDither(&settings, d);
    const CDither back = DitherFromSettings(settings);
    EXPECT_EQ(back.GetStyle(), CDither::kBayer4);
    EXPECT_EQ(back.GetLines(), 30);
    EXPECT_EQ(back.GetDpi(), 350);
}

}  // namespace
}  // namespace tavu
