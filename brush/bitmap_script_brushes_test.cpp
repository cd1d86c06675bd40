/*
 * Runs whole strokes of the script and bitmap brushes through a stroke driver and checks single
 * pixels of the layer it drew on. The driver holds the brush, its settings, the layers and the
 * renderer; a test fills in the brush first, then begins the stroke, then adds points. Script
 * tests share one helper for this and also look at the renderer's ready flag, error and debug
 * text. Bitmap tests build a plain black tip in memory, so expected sizes and colours follow from
 * the stroke width alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "brush/brush_script.h"
#include "brush/brush_script_test_util.h"
#include "brush/brush_tip_bitmap.h"
#include "brush/stroke_driver_test_util.h"
#include "image/test_fixture_path.h"

namespace tavu {
namespace {

using testing_util::CScriptFolder;
using testing_util::CStrokeDriver;

// The sample scripts lie beside the fixture folder, so the path climbs out of it first.
std::string SampleScript(const char* name) {
    return TestFixturePath(std::string("../resources/brush_scripts/") + name);
}

// A script brush of the given file drawing a horizontal stroke at y from x0 to x1.
void ScriptStroke(CStrokeDriver& d, const std::string& file, double width, double x0, double x1, double y) {
    // Points come every 10 pixels with both ends included when the length is a multiple of 10: 10
    // to 100 gives ten points.
    d.brush.SetTypeProgram();
    d.brush.programFile = file;
    d.info.width = width;
    d.Begin(CMangaBrush::kKindProgram);
    for (double x = x0; x <= x1; x += 10) d.Add(x, y);
}

// Matches opaque pure red exactly, so the softened edge pixels of a cross do not count.
bool IsRed(uint32_t p) { return p == 0xFFFF0000u; }

// Looks from x0 to the right edge of row y, which shows that marks go on late in the stroke
// wherever the single crosses fall.
bool RedBeyond(const CImageTile32& layer, int32_t x0, int32_t y) {
    for (int32_t x = x0; x < int32_t(layer.width); ++x)
        if (IsRed(layer.GetPixel(x, y))) return true;
    return false;
}

TEST(ScriptBrush, PlainSampleScriptPaintsAlongTheStroke) {
    CStrokeDriver d(32, 128, 64);
    // The counter runs on across tests, so only its difference tells that the ten points made one
    // stroke.
    const int32_t before = GetScriptStrokeCount();
    ScriptStroke(d, SampleScript("plain.bs"), 10, 10, 100, 30);
    EXPECT_EQ(GetScriptStrokeCount(), before + 1);
    EXPECT_TRUE(d.renderer.scriptReady);
    EXPECT_EQ(d.layer32.GetPixel(50, 30), 0xFF000000u);
    // Width 10 about y = 30 covers rows 25 to 35, so row 33 is inked and row 38 below is empty.
    EXPECT_EQ(d.layer32.GetPixel(50, 33) >> 24, 255u);
    EXPECT_EQ(d.layer32.GetPixel(50, 38), 0u);
    // The changed rectangle is what the script drew, grown by 2.
    EXPECT_LE(d.changed.y, 30 - 5 - 2);
    EXPECT_GE(d.changed.Bottom(), 30 + 5 + 2);
    // 10 for the width and 4 for the growth on both sides, which leaves 4 pixels for rounding.
    EXPECT_LE(d.changed.height, 10 + 8);
}

TEST(ScriptBrush, DebugTextBelongsToItsStroke) {
    CScriptFolder folder;
    CStrokeDriver d(32, 128, 64);
    ScriptStroke(d, folder.Write("debug.bs", "function main(x, y, p) bs_debug('at ' .. x) end"), 4, 10, 60, 30);
    EXPECT_GT(d.renderer.debugText.GetSize(), 0);
    // The second stroke uses the same renderer but runs no script, so text still there could only
    // be left over from the first.
    d.brush.type = CBrushInfo::kPen;
    d.Begin(CMangaBrush::kKindPen);
    for (double x = 10; x <= 60; x += 10) d.Add(x, 40);
    EXPECT_EQ(d.renderer.debugText.GetSize(), 0);
}

TEST(ScriptBrush, SampleScriptWithParametersFollowsThem) {
    CStrokeDriver d(8, 128, 64);
    d.brush.SetTypeProgram();
    d.brush.programFile = SampleScript("squares.bs");
    // Fills the options with the script's own defaults, here 100 and 50, which the stroke then
    // reads.
    EvaluateScriptParams(&d.brush, true);
    ASSERT_EQ(d.brush.options.count, 2);
    EXPECT_EQ(d.brush.options.values[0], 100);
    EXPECT_EQ(d.brush.options.values[1], 50);
    ScriptStroke(d, d.brush.programFile, 20, 10, 100, 30);
    // Squares of half the width: 10 pixels.
    EXPECT_EQ(d.layer8.GetPixel(30, 33), 255);
    EXPECT_EQ(d.layer8.GetPixel(30, 38), 0);
    CStrokeDriver big(8, 128, 64);
    big.brush.SetTypeProgram();
    big.brush.programFile = d.brush.programFile;
    EvaluateScriptParams(&big.brush, true);
    // Changed after the evaluation, as that fills in the defaults. At 100 the squares are 20
    // pixels wide and span rows 20 to 40, so row 38, empty before, is now inked.
    big.brush.options.values[1] = 100;
    ScriptStroke(big, big.brush.programFile, 20, 10, 100, 30);
    EXPECT_EQ(big.layer8.GetPixel(30, 38), 255);
}

TEST(ScriptBrush, SampleScriptReadsTheImageBeneath) {
    CStrokeDriver d(32, 128, 64);
    // Red ends at x = 40 and the stroke starts inside it at 30, so red at x = 60 can only have
    // been carried there by the script.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 40; ++x) d.layer32.SetPixel(x, y, 0xFFFF0000u);
    d.brush.SetTypeProgram();
    d.brush.programFile = SampleScript("smear.bs");
    EvaluateScriptParams(&d.brush, true);
    ScriptStroke(d, d.brush.programFile, 6, 30, 80, 30);
    EXPECT_EQ(d.layer32.GetPixel(60, 30), 0xFFFF0000u);
    EXPECT_EQ(d.layer32.GetPixel(60, 45), 0u);
}

TEST(ScriptBrush, MissingScriptMarksTheStrokeWithRedCrosses) {
    CStrokeDriver d(32, 200, 64);
    ScriptStroke(d, "/nowhere/none.bs", 4, 20, 150, 30);
    EXPECT_FALSE(d.renderer.scriptReady);
    // A cross of radius 20 (raised from 2) at the first point: both bars pass its centre.
    EXPECT_TRUE(IsRed(d.layer32.GetPixel(20, 30)));
    // These two points lie 4 pixels off the centre on either diagonal, so each belongs to a
    // different bar.
    EXPECT_TRUE(IsRed(d.layer32.GetPixel(24, 26)));
    EXPECT_TRUE(IsRed(d.layer32.GetPixel(16, 26)));
    // The next cross lies more than 1.3 radii on.
    EXPECT_FALSE(IsRed(d.layer32.GetPixel(32, 30)));
    int32_t crosses = 0;
    // Counts the places where red begins along the row. On it a cross reaches only 0.2 radii, 4
    // pixels, to each side, so neighbouring crosses stay apart.
    for (int32_t x = 0; x < 200; ++x) crosses += IsRed(d.layer32.GetPixel(x, 30)) && !IsRed(d.layer32.GetPixel(x - 1, 30));
    EXPECT_GE(crosses, 3);
}

TEST(ScriptBrush, HostileScriptsAreStoppedWithAMessage) {
    CScriptFolder folder;
    // The first script never returns from main; the second starts with the mark of precompiled
    // Lua. That text holds a zero byte, so its length of 8 is given, or the string would end after
    // five bytes.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"function main(x, y, p) while true do end end", "too long"},
        {std::string("\x1bLua\x51\x00\x01\x04", 8) + std::string(64, '\x01'), "precompiled"},
    };
    for (const auto& c : cases) {
        CStrokeDriver d(32, 200, 64);
        ScriptStroke(d, folder.Write("hostile.bs", c.text), 4, 20, 150, 30);
        EXPECT_NE(d.renderer.scriptError.find(c.message), std::string::npos) << d.renderer.scriptError;
        // The stroke went on with red crosses.
        EXPECT_TRUE(RedBeyond(d.layer32, 100, 30)) << c.message;
    }
    // Huge coordinates draw nothing outside the layer and do not stall the stroke.
    CStrokeDriver d(32, 200, 64);
    ScriptStroke(d, folder.Write("huge.bs", R"(
        function main(x, y, p)
            bs_ellipse(x, y, 1e300, 1e300, 0, 0, 0, 0, 255)
            bs_rect(-1e300, -1e300, 1e300, 1e300, 0, 0, 0, 255)
            bs_pixel_set(1 / 0, 0 / 0, 0, 0, 0, 255)
        end)"),
                 4, 20, 40, 30);
    // Out-of-range numbers are not a script error, so the script stays in use. The rectangle
    // covers the whole layer, hence black at x = 100, far beyond the stroke's end at 40.
    EXPECT_TRUE(d.renderer.scriptReady);
    EXPECT_EQ(d.layer32.GetPixel(100, 30), 0xFF000000u);
}

TEST(BitmapBrush, TipLevelAndScratchSize) {
    CMangaBrushBitmap tip;
    CImage32 picture(100, 50);
    picture.Fill(0xFF000000u);
    tip.SetFromImage(picture);
    // Width 100 gives scale 1 and 100 x 1.1 = 110. Width 40 gives 0.4, so the half-size level of
    // 50 pixels at 0.8 and 50 x 0.8 x 1.1 = 44. Width 0.5 gives 0.005, below 1/128, and draws
    // nothing.
    const struct {
        double width;
        int32_t scratch;
    } cases[] = {{100, 110}, {40, 44}, {0.5, 0}};
    for (const auto& c : cases) {
        CStrokeDriver d(32, 256, 128);
        d.brush.SetTypeBitmap();
        d.brush.tipBitmap = &tip;
        d.brush.options.values[0] = 50;
        d.brush.options.values[1] = 1;  // turned along the stroke, which is straight and level here
        // Reset for each case, so a size left by the case before cannot pass for this one's.
        tip.scratch.Resize(1, 1);
        d.info.width = c.width;
        d.Begin(CMangaBrush::kKindBitmap);
        for (double x = 60; x <= 200; x += 20) d.Add(x, 64);
        if (c.scratch) {
            EXPECT_EQ(tip.scratch.width, c.scratch) << c.width;
            EXPECT_EQ(d.layer32.GetPixel(100, 64), 0xFF000000u);
        } else {
            EXPECT_EQ(d.layer32.GetPixel(100, 64), 0u);
        }
    }
}

TEST(BitmapBrush, OneBitLayerIsSetByDarkAndClearedByWhite) {
    CMangaBrushBitmap tip;
    CImage32 picture(16, 16);
    picture.Fill(0xFF000000u);
    tip.SetFromImage(picture);
    CStrokeDriver d(1, 128, 64);
    d.brush.SetTypeBitmap();
    d.brush.tipBitmap = &tip;
    d.brush.options.values[0] = 50;
    d.info.width = 10;
    d.info.color = 0xFF000000u;
    d.Begin(CMangaBrush::kKindBitmap);
    for (double x = 20; x <= 100; x += 20) d.Add(x, 30);
    EXPECT_EQ(d.layer1.GetPixel(50, 30), 1);
    // White goes over the same points of the same layer, so the pixel just set has to be cleared.
    d.info.color = 0xFFFFFFFFu;
    d.Begin(CMangaBrush::kKindBitmap);
    for (double x = 20; x <= 100; x += 20) d.Add(x, 30);
    EXPECT_EQ(d.layer1.GetPixel(50, 30), 0);
    // Without a tip nothing is drawn.
    d.brush.tipBitmap = nullptr;
    // Dark again, which would set the pixel if a tip were drawn.
    d.info.color = 0xFF000000u;
    d.Begin(CMangaBrush::kKindBitmap);
    for (double x = 20; x <= 100; x += 20) d.Add(x, 30);
    EXPECT_EQ(d.layer1.GetPixel(50, 30), 0);
}

TEST(BitmapBrush, SelectionLimitsTheTip) {
    CMangaBrushBitmap tip;
    CImage32 picture(16, 16);
    picture.Fill(0xFF000000u);
    tip.SetFromImage(picture);
    CImageTile8 mask;
    mask.Resize(128, 64);
    // Only columns below 60 are selected, while the stroke runs on to 120: x = 40 is painted and x
    // = 80 is not.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 60; ++x) mask.SetPixel(x, y, 255);
    CStrokeDriver d(8, 128, 64);
    d.mask = &mask;
    d.brush.SetTypeBitmap();
    d.brush.tipBitmap = &tip;
    d.brush.options.values[0] = 20;
    d.info.width = 12;
    d.Begin(CMangaBrush::kKindBitmap);
    for (double x = 20; x <= 120; x += 10) d.Add(x, 30);
    EXPECT_EQ(d.layer8.GetPixel(40, 30), 255);
    EXPECT_EQ(d.layer8.GetPixel(80, 30), 0);
}

}  // namespace
}  // namespace tavu
