// The program's binarisation: each style's bit for a few levels and places, the kept screen, and
// the refusal of line counts and resolutions that build no sane screen.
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

TEST(Dither, ANewBinarisationIsTheSixtyLineDotScreen) {
    CDither d;
    EXPECT_EQ(d.GetStyle(), CDither::kHalftone);
    EXPECT_EQ(d.GetLines(), 60);
    EXPECT_EQ(d.GetDpi(), 600);
    EXPECT_TRUE(d.matrix.empty());
    EXPECT_EQ(d.halftone.cellWidth, 7);
    CHalftoneData screen;
    screen.Setup(1, 60, 600);
    for (int32_t level : {1, 60, 128, 200})
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(d.Threshold(x, y, uint8_t(level)), screen.GetBit(x, y, level));
}

TEST(Dither, OrderedStylesFollowTheirMatrices) {
    CDither d;
    d.SetStyle(CDither::kThreshold);
    EXPECT_FALSE(d.Threshold(3, 5, 127));
    EXPECT_TRUE(d.Threshold(3, 5, 128));
    d.SetStyle(CDither::kBayer4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(d.Threshold(x, y, 1), x % 4 == 0 && y % 4 == 0);
    EXPECT_EQ(CountSet(d, 0, 8), 0);
    for (int32_t level = 241; level <= 255; ++level) EXPECT_EQ(CountSet(d, uint8_t(level), 8), 64);
    d.SetStyle(CDither::kHorizontalLines);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(d.Threshold(x, y, 17), y == 0 && x < 2);
    CDither columns;
    columns.SetStyle(CDither::kVerticalLines);
    for (int32_t level = 0; level < 256; level += 7)
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(columns.Threshold(x, y, uint8_t(level)), d.Threshold(y, x, uint8_t(level)));
    // Positions left of and above the origin wrap like the others (no read before the matrix).
    d.SetStyle(CDither::kBayer4);
    EXPECT_EQ(d.Threshold(-4, -8, 1), true);
    EXPECT_EQ(d.Threshold(-1, -1, 90), d.Threshold(3, 3, 90));
    d.SetStyle(9);
    EXPECT_EQ(d.GetStyle(), CDither::kThreshold);
}

TEST(Dither, ScreensOutsideTheSaneRangeAreRefusedAndTheOldOneStays) {
    CDither d;
    for (auto [lines, dpi] : {std::pair{0, 600}, {-5, 600}, {60, 0}, {60, -1}, {5000, 600}, {60, 99999}}) {
        EXPECT_FALSE(d.SetScreen(lines, dpi));
        EXPECT_EQ(d.GetLines(), 60);
        EXPECT_EQ(d.GetDpi(), 600);
    }
    ASSERT_TRUE(d.SetScreen(30, 350));
    d.SetStyle(CDither::kHalftone);
    EXPECT_EQ(d.halftone.cellWidth, 8);  // 350 / 30 / 1.414 = 8.25
}

TEST(Dither, TheSettingsRecordCarriesStyleLinesAndResolution) {
    CMangaSystem settings;
    CDither d = DitherFromSettings(settings);
    d.SetScreen(30, 350);
    d.SetStyle(CDither::kBayer4);
    StoreDither(&settings, d);
    const CDither back = ProgramDither(settings);
    EXPECT_EQ(back.GetStyle(), CDither::kBayer4);
    EXPECT_EQ(back.GetLines(), 30);
    EXPECT_EQ(back.GetDpi(), 350);
    // The kept screen is shared while the record asks for the same one.
    settings.ditherStyle = CDither::kHalftone;
    EXPECT_EQ(ProgramDither(settings).halftone.cells.get(), ProgramDither(settings).halftone.cells.get());
    // A record with a line count of 0 keeps the default screen rather than building none.
    settings.ditherLines = 0;
    EXPECT_EQ(ProgramDither(settings).halftone.cellWidth, 7);
}

}  // namespace
}  // namespace tavu
