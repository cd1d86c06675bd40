/*
 * Runs small Lua scripts through a real CMangaBrush and checks what they leave behind: pixels,
 * dabRect, globals, debug text, error message and stop flags. Most tests hand a body to
 * CScriptRunner, whose number picks the layer depth; 0 gives the brush no layer, so that only
 * geometry and state are looked at. A new Run starts from fresh stroke state, while CallScriptMain
 * and RunScriptText go on in the interpreter that is already open. The host tests cover limits,
 * file lookup and the option queries made through EvaluateScriptParams. The clocks and the script
 * folder are shared by the whole program, so the tests that replace them put them back at their
 * end.
 */
#include "brush/brush_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "brush/brush_list_file.h"
#include "brush/brush_script_test_util.h"
#include "image/progress.h"

namespace tavu {
namespace {

using testing_util::CScriptRunner;

// Halves go to the even neighbour, so 10.5 gives 10 but 11.5 gives 12. NaN becomes 0, and values
// beyond int32_t stop at its ends instead of wrapping.
TEST(BrushScriptNumbers, IntegersRoundHalvesToEvenAndStayInRange) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {{10.5, 10}, {11.5, 12}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {NAN, 0},
                 {1e20, INT32_MAX}, {-1e20, INT32_MIN}, {INFINITY, INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(RoundScriptInteger(c.in), c.out) << c.in;
    EXPECT_EQ(ClampScriptCoord(NAN), 0.0);
    // Coordinates treat infinity differently from the integers above: it becomes 0 like NaN, while
    // a finite 1e300 is held at the limit.
    EXPECT_EQ(ClampScriptCoord(-INFINITY), 0.0);
    EXPECT_EQ(ClampScriptCoord(1e300), kScriptCoordLimit);
    EXPECT_EQ(ClampScriptCoord(-12.25), -12.25);
}

// The point (10.5, 11.5) lands on pixel (10, 12), because both halves go to the even number. Pixel
// (11, 12) would be hit if halves were rounded up, so it must stay empty.
TEST(BrushScriptPixels, SetAtHalfCoordinatesAndGrowDabRect) {
    CScriptRunner s(32);
    ASSERT_TRUE(s.Run("bs_pixel_set(10.5, 11.5, 255, 0, 0, 255)"));
    EXPECT_EQ(s.layer32.GetPixel(10, 12), 0xFFFF0000u);
    EXPECT_EQ(s.layer32.GetPixel(11, 12), 0u);
    EXPECT_EQ(s.brush.dabRect, NRECT(10, 12, 1, 1));
    // Outside the layer nothing is written, but the rectangle still grows.
    ASSERT_TRUE(s.Run("bs_pixel_set(-1, 5, 0, 0, 0, 255)"));
    // The rectangle is this one point and not a union with (10, 12), so the second Run has to
    // begin with an empty dabRect.
    EXPECT_EQ(s.brush.dabRect, NRECT(-1, 5, 1, 1));
}

TEST(BrushScriptPixels, ColourAndOpacityKeepTheirLowByte) {
    // Component 256 acts as 0 (black: full ink), opacity 300 as 44.
    CScriptRunner s(8);
    // SetScriptPixel masks each component with 0xFF: 256 becomes 0, which is black and full ink of
    // 255 on an 8-bit layer, and 300 becomes 44. Blending ink 255 at opacity 44 onto an empty
    // pixel stores 44.
    ASSERT_TRUE(s.Run("bs_pixel_set(3, 4, 256, 256, 256, 300) a = bs_pixel_get_alpha(3, 4)"
                      " r, g, b, al = bs_pixel_get(3, 4)"));
    EXPECT_EQ(s.layer8.GetPixel(3, 4), 44);
    EXPECT_EQ(s.Global("a"), 44);
    // An 8-bit layer stores ink, so the grey read back is its complement, 255 - 44 = 211. The
    // alpha from bs_pixel_get is a constant 255 at this depth; only bs_pixel_get_alpha returns the
    // ink.
    EXPECT_EQ(s.Global("r"), 255 - 44);
    EXPECT_EQ(s.Global("al"), 255);
}

// An untouched pixel reads as opaque white at depths 8 and 1, but as transparent black at depth
// 32. With no layer, all four components read 0.
TEST(BrushScriptPixels, ReadsOfEachDepth) {
    CScriptRunner s8(8);
    ASSERT_TRUE(s8.Run("r, g, b, a = bs_pixel_get(100, 100)"));
    EXPECT_EQ(s8.Global("r"), 255);
    EXPECT_EQ(s8.Global("a"), 255);
    CScriptRunner s32(32);
    ASSERT_TRUE(s32.Run("r, g, b, a = bs_pixel_get(100, 100)"));
    EXPECT_EQ(s32.Global("r"), 0);
    EXPECT_EQ(s32.Global("a"), 0);
    CScriptRunner s1(1);
    // The opacity of 0 has no effect here: a 1-bit layer has no blending, and the colour alone
    // decides, with a luminance below 128 setting the pixel.
    ASSERT_TRUE(s1.Run("bs_pixel_set(7, 7, 0, 0, 0, 0) r = bs_pixel_get(7, 7) q = bs_pixel_get(8, 7)"
                       " a = bs_pixel_get_alpha(7, 7)"));
    EXPECT_EQ(s1.layer1.GetPixel(7, 7), 1);
    EXPECT_EQ(s1.Global("r"), 0);
    EXPECT_EQ(s1.Global("q"), 255);
    EXPECT_EQ(s1.Global("a"), 255);
    CScriptRunner none(0);
    ASSERT_TRUE(none.Run("r, g, b, a = bs_pixel_get(1, 1) bs_pixel_set(1, 1, 0, 0, 0, 255)"));
    EXPECT_EQ(none.Global("a"), 0);
    // dabRect grows at the end of SetScriptPixel whatever the depth, so even a brush without a
    // layer reports the point.
    EXPECT_EQ(none.brush.dabRect, NRECT(1, 1, 1, 1));
}

TEST(BrushScriptPixels, MaskAndAlphaProtection) {
    CScriptRunner s(32);
    CImageTile8 mask;
    mask.Resize(256, 256);
    mask.SetPixel(12, 10, 255);
    s.brush.SetTarget32(&s.layer32, nullptr, nullptr, nullptr, nullptr, &mask, nullptr);
    // The mask is read in canvas coordinates, the layer position plus this offset. Layer pixel
    // (10, 10) reads the mask at (12, 10), the only spot set to 255, and (11, 10) reads (13, 10),
    // where 0 brings the opacity down to 0.
    s.brush.SetLayerOffset(2, 0);
    ASSERT_TRUE(s.Run("bs_pixel_set(10, 10, 0, 0, 255, 255) bs_pixel_set(11, 10, 0, 0, 255, 255)"));
    EXPECT_EQ(s.layer32.GetPixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(s.layer32.GetPixel(11, 10) >> 24, 0u);
    // Alpha protection keeps the transparent pixel transparent.
    CScriptRunner p(32);
    p.brush.SetProtectAlpha(1);
    ASSERT_TRUE(p.Run("bs_pixel_set(5, 5, 255, 255, 255, 255)"));
    EXPECT_EQ(p.layer32.GetPixel(5, 5) >> 24, 0u);
}

TEST(BrushScriptShapes, EllipseStampsADabBelowWidth200) {
    CScriptRunner s(0);
    ASSERT_TRUE(s.Run("bs_ellipse(300, 300, 199.9, 199.9, 0, 0, 0, 0, 255)"));
    EXPECT_EQ(s.brush.dabRect.x, 200);  // the dab's own box: trunc(x - r)
    ASSERT_TRUE(s.Run("bs_ellipse(300, 300, 200, 200, 0, 0, 0, 0, 255)"));
    EXPECT_EQ(s.brush.dabRect.x, 198);  // the outline's points, grown by 2
}

// Both squares of the path run in the same direction, so the inner one is a hole only under the
// even-odd rule; a nonzero winding rule would fill (150, 150) too. One bs_fill draws the polygon
// and the path together.
TEST(BrushScriptShapes, FillsPolygonAndPathWithHoles) {
    CScriptRunner s(32);
    ASSERT_TRUE(s.Run(R"(
        bs_polygon(10, 10) bs_polygon(40, 10) bs_polygon(40, 40) bs_polygon(10, 40)
        bs_bezier_begin(0, 0)
        bs_bezier_m(100, 100) bs_bezier_l(200, 100) bs_bezier_l(200, 200) bs_bezier_l(100, 200) bs_bezier_l(100, 100)
        bs_bezier_m(130, 130) bs_bezier_l(170, 130) bs_bezier_l(170, 170) bs_bezier_l(130, 170) bs_bezier_l(130, 130)
        bs_fill(0, 255, 0, 255)
        x, y, w, h = bs_polygon_region()
        bx, by, bw, bh = bs_bezier_region()
    )"));
    EXPECT_EQ(s.layer32.GetPixel(25, 25), 0xFF00FF00u);
    EXPECT_EQ(s.layer32.GetPixel(110, 150), 0xFF00FF00u);
    EXPECT_EQ(s.layer32.GetPixel(150, 150), 0u);
    // A size of -1 means an empty shape: bs_fill uses up both the polygon and the path, so the
    // next fill does not draw them again.
    EXPECT_EQ(s.Global("w"), -1);
    EXPECT_EQ(s.Global("bh"), -1);
    // A path of a pen position only fills nothing.
    ASSERT_TRUE(s.Run("bs_bezier_begin(5, 5) bs_fill(255, 0, 0, 255)"));
    EXPECT_TRUE(s.brush.dabRect.IsEmpty());
}

// The 4 by 2 rectangle is centred to -2..2 and -1..1, scaled to -4..4 and -3..3, then moved to
// 6..14 and 17..23, which gives the corner (6, 17) and the size 8 by 6. A quarter turn swaps width
// and height. The path spans 10 by 10, and doubling x makes it 20 by 10.
TEST(BrushScriptShapes, PolygonAndPathTransforms) {
    CScriptRunner s(0);
    ASSERT_TRUE(s.Run(R"(
        bs_polygon(0, 0) bs_polygon(4, 0) bs_polygon(4, 2) bs_polygon(0, 2)
        bs_polygon_move_center() bs_polygon_mul(2, 3) bs_polygon_move(10, 20)
        px, py, w, h = bs_polygon_region()
        bs_polygon_rotate(math.pi / 2)
        rx, ry, rw, rh = bs_polygon_region()
        bs_polygon_clear()
        cx, cy, cw, ch = bs_polygon_region()
        bs_bezier_begin(0, 0) bs_bezier_l(10, 0) bs_bezier_c(10, 5, 0, 5, 0, 10)
        bs_bezier_move_center() bs_bezier_mul(2, 1)
        bx, by, bw, bh = bs_bezier_region()
    )"));
    EXPECT_DOUBLE_EQ(s.Global("px"), 6);
    EXPECT_DOUBLE_EQ(s.Global("py"), 17);
    EXPECT_DOUBLE_EQ(s.Global("w"), 8);
    EXPECT_DOUBLE_EQ(s.Global("h"), 6);
    EXPECT_NEAR(s.Global("rw"), 6, 1e-9);
    EXPECT_NEAR(s.Global("rh"), 8, 1e-9);
    EXPECT_EQ(s.Global("cw"), -1);
    EXPECT_DOUBLE_EQ(s.Global("bw"), 20);
    EXPECT_DOUBLE_EQ(s.Global("bh"), 10);
}

TEST(BrushScriptFacts, StrokeFactsAndMathematics) {
    CScriptRunner s(32);
    s.brush.foreColor = 0xFF102030;
    s.brush.backColor = 0xFFFFFFFF;
    s.brush.SetCanvasInfo(640, 480, 350, 0.25);
    s.brush.SetLayerOffset(5, 7);
    s.brush.scriptOffsetX = 5;
    // Slot 2 is what the script reads as bs_param3. OpenScript copies the option values into the
    // brush, so they have to be set before Run.
    s.info.options.values[2] = 42;
    ASSERT_TRUE(s.Run(R"(
        f1, f2, f3 = bs_forebg(1)
        z1, z2, z3 = bs_forebg(0)
        bx, by = bs_base()
        a0 = bs_atan(0, 0) a1 = bs_atan(0, -3) a2 = bs_atan(1, 1)
        d0 = bs_distance(0, 0) d1 = bs_distance(3, 4)
        rx, ry = bs_rotate(1, 0, math.pi / 2)
        p3 = bs_param3()
        w, h, dpi, angle = bs_canvas_width(), bs_canvas_height(), bs_canvas_dpi(), bs_canvas_angle()
        wd, wmax, wmin, op = bs_width(), bs_width_max(), bs_width_min(), bs_opaque()
    )"));
    EXPECT_EQ(s.Global("f1"), 0x10);
    EXPECT_EQ(s.Global("f3"), 0x30);
    // At 0 the mix still holds one part of foreground to 255 parts of background: (16 + 65025) >>
    // 8 = 254, not the pure 255.
    EXPECT_EQ(s.Global("z1"), (0x10 + 255 * 255) >> 8);
    // An unset base point comes back as -1, -1 as it is; the script offset of 5 set above is not
    // subtracted from it.
    EXPECT_EQ(s.Global("bx"), -1);
    EXPECT_EQ(s.Global("by"), -1);
    EXPECT_EQ(s.Global("a0"), 0);
    // bs_atan takes x before y, the reverse of atan2: the point (0, -3) lies straight along
    // negative y, hence -pi/2. The point (0, 0) has no direction and gives 0.
    EXPECT_DOUBLE_EQ(s.Global("a1"), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(s.Global("a2"), std::numbers::pi / 4);
    EXPECT_EQ(s.Global("d0"), 0);
    EXPECT_EQ(s.Global("d1"), 5);
    EXPECT_NEAR(s.Global("rx"), 0, 1e-12);
    EXPECT_NEAR(s.Global("ry"), 1, 1e-12);
    EXPECT_EQ(s.Global("p3"), 42);
    EXPECT_EQ(s.Global("w"), 640);
    EXPECT_EQ(s.Global("dpi"), 350);
    EXPECT_EQ(s.Global("angle"), 0.25);
    // The defaults of a freshly loaded script.
    EXPECT_EQ(s.Global("wd"), 1.0);
    EXPECT_EQ(s.Global("wmin"), 0.5);
    EXPECT_EQ(s.Global("op"), 1.0);
    // A base point comes back in layer pixels.
    s.brush.baseX = 50;
    s.brush.baseY = 60;
    s.brush.scriptOffsetY = 7;
    // Calling main directly keeps the open interpreter and the brush fields just set, where a new
    // Run would start the stroke state again. The base then reads 50 - 5 = 45 and 60 - 7 = 53.
    ASSERT_TRUE(s.brush.CallScriptMain(0, 0, 1));
    ASSERT_TRUE(s.brush.RunScriptText("bx, by = bs_base()"));
    EXPECT_EQ(s.Global("bx"), 45);
    EXPECT_EQ(s.Global("by"), 53);
}

TEST(BrushScriptFacts, GaussianSpreadHasTheGivenMeanAndDeviation) {
    CScriptRunner s(0);
    ASSERT_TRUE(s.Run(R"(
        local n, sum, sq = 4000, 0, 0
        for i = 1, n do local v = bs_grand(10, 3) sum = sum + v sq = sq + v * v end
        mean = sum / n  sd = math.sqrt(sq / n - mean * mean)
    )"));
    // With 4000 draws the mean strays by about 3 / sqrt(4000) = 0.05, and the deviation by even
    // less, so a tolerance of 0.3 is wide enough for random numbers not to fail the test by
    // chance.
    EXPECT_NEAR(s.Global("mean"), 10, 0.3);
    EXPECT_NEAR(s.Global("sd"), 3, 0.3);
}

TEST(BrushScriptCalls, MissingArgumentsReadAsNilAndExtraOnesAreIgnored) {
    CScriptRunner s(32);
    // Too few: the one argument is the last parameter (opacity 5); the others read 0.
    ASSERT_TRUE(s.Run("bs_pixel_set(5) bs_debug() bs_debug(nil) bs_debug(12) bs_debug({})"
                      " d = bs_distance() a = bs_atan(4)"));
    // Arguments are matched from the last one backwards, so x and y are missing here and read 0,
    // which puts the point at (0, 0).
    EXPECT_EQ(s.brush.dabRect, NRECT(0, 0, 1, 1));
    EXPECT_EQ(s.layer32.GetPixel(0, 0) >> 24, 5u);
    // Each bs_debug call adds one line ending in CR LF, also when there is nothing to print: no
    // argument, nil and a table give empty lines, and the number 12 is written as text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.brush.debugText.GetData()),
                          size_t(s.brush.debugText.GetSize())),
              "\r\n\r\n12\r\n\r\n");
    EXPECT_EQ(s.Global("d"), 0);
    // Extra arguments in front are ignored: the last two are the point.
    ASSERT_TRUE(s.Run("bs_pixel_set(99, 99, 20, 30, 0, 0, 255, 255)"));
    EXPECT_EQ(s.layer32.GetPixel(20, 30), 0xFF0000FFu);
}

// Mixes NaN, infinities and finite numbers near the top of double into the drawing and shape
// functions. The script must run to its end, and the rectangle it leaves must still be made of
// sensible integers.
TEST(BrushScriptCalls, HugeAndNonFiniteNumbersAreClamped) {
    CScriptRunner s(32);
    ASSERT_TRUE(s.Run(R"(
        local inf, nan = 1 / 0, 0 / 0
        bs_pixel_set(nan, inf, 0, 0, 0, 255)
        bs_rect(-inf, -inf, inf, inf, 1, 2, 3, 255)
        bs_rect(1e300, 1e300, 1e300, 1e300, 1, 2, 3, 255)
        bs_ellipse(1e300, -1e300, 1e300, 1e300, nan, 0, 0, 0, 255)
        bs_ellipse(5, 5, inf, inf, 0, 0, 0, 0, 255)
        bs_air(nan, nan, 1e308, inf, 0, 0, 0, 255)
        bs_polygon(inf, nan) bs_polygon(1e300, 0) bs_polygon(0, -1e300) bs_polygon_mul(1e300, nan)
        bs_bezier_begin(nan, inf) bs_bezier_l(1e300, 1e300) bs_bezier_c(inf, 0, 0, inf, nan, nan)
        bs_bezier_mul(1e300, 1e300) bs_bezier_rotate(inf)
        bs_fill(0, 0, 0, 255)
        bs_pixel_get(2147483647, -2147483648)
    )"));
    const NRECT& r = s.brush.dabRect;
    EXPECT_GE(r.x, -int32_t(kScriptCoordLimit) - 4);
    // A position and a size each held to the limit can already add up to twice the limit, so the
    // right edge is allowed three. The sum is compared in 64 bits.
    EXPECT_LE(r.Right(), int64_t(kScriptCoordLimit) * 3);
}

TEST(BrushScriptHost, TextOnlyAndNoLoaders) {
    CScriptRunner s(0);
    // The asserts run inside the script, so a name that is there but should not be, or a missing
    // library, makes Load return false.
    EXPECT_TRUE(s.Load("assert(loadstring == nil and loadfile == nil and dofile == nil and load == nil)\n"
                       "assert(debug == nil and io == nil and os == nil and package == nil)\n"
                       "assert(string and math and table and coroutine)\nfunction main() end\n"));
    // A precompiled chunk (the interpreter's signature byte first) is refused with a message.
    EXPECT_FALSE(s.Load(std::string("\x1bLua\x51") + std::string(40, '\0')));
    EXPECT_NE(s.brush.scriptError.find("precompiled"), std::string::npos);
    EXPECT_FALSE(s.Load("function main( end"));
    EXPECT_FALSE(s.brush.scriptError.empty());
    // Text that compiles but raises an error while its top level runs counts as a failed load as
    // well, not only a syntax error.
    EXPECT_FALSE(s.Load("error('top level')"));
}

// After the broken limit scriptReady is 0 and CallScriptMain would refuse, but RunScriptText asks
// only whether an interpreter exists. It can therefore show that the state survived being stopped.
TEST(BrushScriptHost, EndlessLoopsAreStopped) {
    CScriptRunner s(0);
    EXPECT_FALSE(s.Run("while true do end"));
    EXPECT_NE(s.brush.scriptError.find("too long"), std::string::npos);
    // The same interpreter still answers the next call.
    EXPECT_TRUE(s.brush.RunScriptText("x = 1"));
    // A top level that never ends is stopped too, and so is a loop inside a coroutine.
    EXPECT_FALSE(s.Load("while true do end"));
    EXPECT_FALSE(s.Run("coroutine.wrap(function() while true do end end)()"));
}

TEST(BrushScriptHost, MemoryIsBounded) {
    CScriptRunner s(0);
    // Adding the index makes each string different; equal strings would share one copy in Lua and
    // use hardly any memory. The next script asks for 2^30 bytes in a single allocation instead of
    // many small ones.
    EXPECT_FALSE(s.Run("local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1000000) .. i end"));
    EXPECT_FALSE(s.Run("local s = string.rep('x', 2^30)"));
}

// What the issue's hostile scripts do in "main": each is stopped with a message that lands in the
// debug text, the stroke stops calling it, and the next stroke's interpreter works.
TEST(BrushScriptHost, HostileDabsAreStoppedWithAMessage) {
    // Each case gets round a simpler limit. The inner pcall catches the error, so the stop has to
    // hold outside it too; the pattern searches spend their time inside one library call, where no
    // Lua instructions are counted; the drawing calls do much work for a single instruction; the
    // path gathers memory outside of Lua tables.
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"while true do pcall(function() while true do end end) end", "too long"},
        {"string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')", "too long"},
        {"string.match(string.rep('a', 32), string.rep('a?', 32) .. string.rep('a', 32))", "too long"},
        {"for i = 1, 300000 do bs_polygon(i, i) end while true do bs_polygon_rotate(0.1) end", "too long"},
        {"while true do bs_rect(-1e6, -1e6, 2e6, 2e6, 0, 0, 0, 255) end", "too long"},
        {"while true do bs_ellipse(128, 128, 1e6, 1e6, 0.5, 0, 0, 0, 255) end", "too long"},
        {"while true do bs_debug(string.rep('x', 1000)) end", "too long"},
        {"bs_bezier_begin(0, 0) for i = 1, 1e6 do bs_bezier_c(i, 0, i, 1e6, 0, 1e6) end bs_fill(0, 0, 0, 255)",
         "memory"},
    };
    for (const auto& c : cases) {
        CScriptRunner s(32);
        EXPECT_FALSE(s.Run(c.body)) << c.body;
        // NoteScriptFailure sets scriptStopped only for a broken limit, and CallScriptMain then
        // clears scriptReady, so later dabs return at once. An ordinary error would leave both as
        // they were.
        EXPECT_TRUE(s.brush.scriptStopped) << c.body;
        EXPECT_FALSE(s.brush.scriptReady) << c.body;
        const std::string debug(reinterpret_cast<const char*>(s.brush.debugText.GetData()),
                                size_t(s.brush.debugText.GetSize()));
        // The message has to be there even for the script that fills the debug text, since
        // NoteScriptFailure appends it without looking at the limit. The 200 bytes allowed above
        // the limit below are for that message and the line ends.
        EXPECT_NE(debug.find(c.message), std::string::npos) << c.body;
        // What a script gathers stays bounded.
        EXPECT_LE(s.brush.debugText.GetSize(), kScriptDebugTextLimit + 200) << c.body;
        EXPECT_LE(s.brush.polygon.size(), kScriptPolygonPoints) << c.body;
        EXPECT_LE(s.brush.path.SegmentCount(), kScriptPathSegments) << c.body;
        // Run opens a new interpreter on the same brush, and OpenScript resets scriptStopped and
        // scriptTime, so a stopped script does not spoil the next stroke.
        EXPECT_TRUE(s.Run("bs_pixel_set(1, 1, 0, 0, 0, 255)")) << c.body;
    }
}

uint32_t gLuaTime = 0;
// Time moves by one millisecond per reading, so it depends on how often the limits are checked and
// not on the speed of the machine.
uint32_t SlowClock() { return ++gLuaTime; }

// A script that stays under the limit of each call cannot hold the program for a whole stroke:
// the stroke's calls share one time, and once it is spent the script is stopped as too long.
TEST(BrushScriptHost, AStrokeEndsTheScriptWhenItsTimeIsSpent) {
    SetLuaClock(SlowClock);
    CScriptRunner s(0);
    ASSERT_TRUE(s.Load("function main() for i = 1, 1200000 do end return 0 end"));
    int calls = 0;
    while (calls < 100 && s.brush.CallScriptMain(0, 0, 1)) ++calls;
    // Each call takes about 1.2 s of this clock: a few of them fit in the stroke.
    EXPECT_GE(calls, 5);
    // The count must stay well below the loop's own bound of 100, which is there only to end the
    // test if the stroke's time were never used up.
    EXPECT_LT(calls, 10);
    EXPECT_TRUE(s.brush.scriptStopped);
    EXPECT_FALSE(s.brush.scriptReady);
    EXPECT_NE(s.brush.scriptError.find("too long"), std::string::npos) << s.brush.scriptError;
    // The last call is given only what is left of the stroke, so the total can pass the stroke's
    // limit by no more than a few readings of the clock.
    EXPECT_LE(s.brush.scriptTime, kScriptStrokeMilliseconds + 5);
    // The next stroke has its time again.
    EXPECT_TRUE(s.Run("for i = 1, 1200000 do end"));
    SetLuaClock(nullptr);
}

uint32_t gPaceTime = 0;
uint32_t PaceClock() { return gPaceTime += 100; }
int32_t gReads = 0;
int32_t gJumpAt = 1 << 30;
// The first gJumpAt readings return 0 and the next one is far past any limit, so a test can choose
// the very check at which time runs out. The starting value of 1 << 30 is in practice never
// reached.
uint32_t JumpingClock() { return ++gReads > gJumpAt ? 100000000u : 0u; }

// A fill looks at the limits per row: the clock that runs out three looks into it leaves the
// rows after them undrawn.
TEST(BrushScriptHost, AFillStopsAtTheRowWhereTheTimeRunsOut) {
    SetProgressClockForTesting(PaceClock);
    SetLuaClock(JumpingClock);
    const std::string points = "bs_polygon(0, 0) bs_polygon(256, 0) bs_polygon(256, 256) bs_polygon(0, 256)";
    {
        CScriptRunner setup(32);
        // Counting starts after the runner is built, here and in the second run, so that readings
        // made during its construction do not shift the two counts against each other.
        gReads = 0;
        ASSERT_TRUE(setup.Run(points));
    }
    const int32_t setupReads = gReads;
    CScriptRunner s(32);
    gReads = 0;
    // The first run measured the same script without its bs_fill, so the jump falls a few checks
    // later, inside the fill.
    gJumpAt = setupReads + 3;
    EXPECT_FALSE(s.Run(points + " bs_fill(0, 0, 0, 255)"));
    EXPECT_NE(s.brush.scriptError.find("too long"), std::string::npos) << s.brush.scriptError;
    int rows = 0;
    // Column 128 crosses every row of the square, so counting its painted pixels counts the
    // finished rows. Black at full opacity is still nonzero because of its alpha byte.
    for (int32_t y = 0; y < 256; ++y) rows += s.layer32.GetPixel(128, y) != 0;
    EXPECT_GT(rows, 0);
    EXPECT_LE(rows, 3);
    gJumpAt = 1 << 30;
    SetLuaClock(nullptr);
    SetProgressClockForTesting(nullptr);
}

// Top levels and option functions that break the rules: the brush is still read, asked nothing
// after a broken limit, and a set of such brushes reads as the program reads it at start.
TEST(BrushScriptHost, HostileScriptsInABrushSetAreReadNormally) {
    testing_util::CScriptFolder folder;
    const std::string plain = folder.Write("plain.bs", "function param1() return 'n', 0, 10, 5 end function main() end");
    // withinLimits is false only where a limit breaks. The __index function that raises an error
    // is an ordinary failure and the queries go on; the one that loops is reached by looking up a
    // missing param function. The endless __gc functions must not count against the script.
    const struct {
        const char* code;
        bool withinLimits;
    } cases[] = {
        {"setmetatable(_G, {__index = function(t, k) error('no ' .. k) end})", true},
        {"setmetatable(_G, {__index = function() while true do end end})", false},
        {"local p = newproxy(true) getmetatable(p).__gc = function() while true do end end", true},
        {"setmetatable({}, {__gc = function() while true do end end}) function param1() return 'a', 0, 9, 1 end",
         true},
        {"while true do pcall(function() while true do end end) end", false},
        {"function param1() while true do end end", false},
        {"function param1() return string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b') end", false},
    };
    std::string set = "<?xml version=\"1.0\"?><Brushes><Brush type=\"program\" file=\"" + plain + "\" option0=\"7\"/>";
    for (const auto& c : cases) {
        CBrushInfo b;
        b.SetTypeProgram();
        b.programFile = folder.Write("hostile.bs", c.code);
        // Only the table with a __gc has a param1 that answers, so the count is 1 there and 0 for
        // the others.
        EXPECT_EQ(EvaluateScriptParams(&b, true), c.withinLimits) << c.code;
        EXPECT_LE(b.options.count, 1) << c.code;
        // The name comes from the position in the array, because these files must all exist
        // together when the set is read; the loop's own hostile.bs is overwritten each time.
        set += "<Brush type=\"program\" file=\"" + folder.Write("h" + std::to_string(&c - cases) + ".bs", c.code) +
               "\" option0=\"2147483647\"/>";
    }
    set += "</Brushes>";
    const std::string path = folder.Write("brush.xml", set);
    std::vector<CBrushInfo> brushes;
    ASSERT_TRUE(ReadBrushListXml(path, brushes));
    ASSERT_EQ(brushes.size(), std::size(cases) + 1);
    EXPECT_EQ(brushes[0].options.count, 1);
    // The file's option of 7 wins over the script's default of 5, as it lies within 0 to 10.
    EXPECT_EQ(brushes[0].options.values[0], 7);
    // The huge option0 must be brought into range even for scripts whose queries failed or were
    // broken off, since ClampValues runs after the loop in either case.
    for (const CBrushInfo& b : brushes) EXPECT_LE(b.options.values[0], 100) << b.programFile;
}

TEST(BrushScriptHost, FolderLookupAndTestRun) {
    CScriptRunner s(0);
    const std::string folder = s.folder.Path();
    // The folder is put in front of a bare name as it stands, so it must end with a separator. A
    // name that holds a separator is used unchanged, which the second case relies on.
    AssignBrushScriptFolder(folder);
    s.folder.Write("ok.bs", "function main(x, y, p) bs_pixel_set(x, y, 0, 0, 0, 255) end");
    s.folder.Write("nomain.bs", "local x = 1");
    s.folder.Write("fails.bs", "function main() error('no') end");
    CBrushInfo b;
    b.SetTypeProgram();
    CBrushStroke stroke;
    stroke.SetBrushInfo(&b);
    CMangaBrush brush;
    const struct {
        std::string file;
        bool ok;
    } cases[] = {{"ok.bs", true}, {folder + "ok.bs", true}, {"nomain.bs", false}, {"fails.bs", false},
                 {"missing.bs", false}, {"", false}};
    // The failures come from different steps: nomain.bs loads but has no main to call, fails.bs
    // raises its error in main, and for the missing file and the empty name OpenScript never sets
    // scriptReady. In each case TestScript still closes the interpreter.
    for (const auto& c : cases) {
        b.programFile = c.file;
        EXPECT_EQ(brush.TestScript(stroke), c.ok) << c.file;
        EXPECT_EQ(brush.script, nullptr);
    }
    AssignBrushScriptFolder("");
}

TEST(BrushScriptHost, ParameterQueries) {
    testing_util::CScriptFolder folder;
    CBrushInfo b;
    b.SetTypeProgram();
    b.programFile = folder.Write("p.bs", R"(
        function param1() return "密度", 50, 10, 30 end
        function param3() return "range", -5, 300, 0 end
        function use_base() return 0 end
        function main() end
    )");
    b.options.names[1] = "keep";
    b.options.values[1] = 7;
    // The limits 50 and 10 come in the wrong order and are swapped, and -5 to 300 is cut to 0 to
    // 100. The count is the number of functions that answered, here 2, and not the highest slot;
    // param2 fails before anything is written, so slot 1 keeps its contents.
    EvaluateScriptParams(&b, true);
    EXPECT_EQ(b.options.count, 2);
    EXPECT_EQ(b.options.names[0], "\x96\xa7\x93\x78");  // Shift-JIS
    EXPECT_EQ(b.options.minima[0], 10);
    EXPECT_EQ(b.options.maxima[0], 50);
    EXPECT_EQ(b.options.values[0], 30);
    EXPECT_EQ(b.options.names[1], "keep");
    EXPECT_EQ(b.options.values[1], 7);
    EXPECT_EQ(b.options.minima[2], 0);
    EXPECT_EQ(b.options.maxima[2], 100);
    EXPECT_TRUE(b.useBase);  // 0 is true for Lua
    // Without storing, values keep their own but are clamped into the new ranges.
    b.options.values[0] = 99;
    EvaluateScriptParams(&b, false);
    EXPECT_EQ(b.options.values[0], 50);

    const struct {
        const char* answer;
        bool flag;
        bool ok;
    } bases[] = {{"return nil", false, true}, {"return false", false, true}, {"return 'yes'", true, true},
                 {"error('x')", false, false}};
    for (const auto& c : bases) {
        b.programFile = folder.Write("u.bs", std::string("function use_base() ") + c.answer + " end");
        CMangaBrush brush;
        CBrushStroke stroke;
        stroke.SetBrushInfo(&b);
        // Starts as the opposite of the expected answer, so the check passes only if the query
        // really wrote it. On an error the flag is left alone, which is why it is compared only
        // when the query succeeds.
        bool flag = !c.flag;
        EXPECT_EQ(brush.QueryUseBase(stroke, flag), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_EQ(flag, c.flag) << c.answer;
        }
    }
    // Other brush types are left alone.
    CBrushInfo pen;
    pen.options.count = 3;
    EvaluateScriptParams(&pen, true);
    // EvaluateScriptParams returns before it resets the count when the brush is not a script
    // brush.
    EXPECT_EQ(pen.options.count, 3);
}

TEST(BrushScriptHost, DebugTextBelongsToOneStroke) {
    CScriptRunner s(0);
    ASSERT_TRUE(s.Run("bs_debug('one')"));
    // Three letters and the CR LF make 5 bytes. The next Run goes through OpenScript, which clears
    // the text before the script starts.
    EXPECT_EQ(s.brush.debugText.GetSize(), 5);
    ASSERT_TRUE(s.Run("local x = 1"));
    EXPECT_EQ(s.brush.debugText.GetSize(), 0);
}

}  // namespace
}  // namespace tavu
