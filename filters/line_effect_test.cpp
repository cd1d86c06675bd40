// The comic line effects: stroke counts from the worked numbers, the same strokes for the same seed
// at every depth, scale and drawing mode, the 1-bit result equal to the 8-bit one cut at half, the
// culling that draws nothing outside the rectangle yet leaves the random sequence alone, the thin
// lines' worked numbers, and a focus far outside a large canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "filters/concent_lines.h"
#include "filters/speed_lines.h"
#include "filters/thin_lines.h"
#include "filters/uni_flash.h"
#include "image/progress.h"
#include "image/random.h"

namespace tavu {
namespace {

uint32_t g_now = 0;
int32_t g_reports = 0;
int32_t g_lastTotal = -1;

bool CountReport(TProgressInfo info) {
    ++g_reports;
    g_lastTotal = info.total;
    return true;
}

// Runs `draw` with every stroke report let through and answers how many strokes reported.
int32_t CountStrokes(TLineEffectParam* p, const std::function<void()>& draw) {
    SetProgressClockForTesting([] { return g_now += 1000; });
    g_reports = 0;
    p->progress = CountReport;
    draw();
    SetProgressClockForTesting(nullptr);
    return g_reports;
}

TEST(LineEffects, StrokeCountsFollowTheWorkedNumbers) {
    CImageTile8 grid;
    grid.Resize(1000, 1000);
    {
        // R = 707.1, N = 2 pi R / 8.25 x 0.25 = 134.6: 135 strokes.
        TConcentParam p;
        p.halfWidth = 8.25;
        p.density = 0.25;
        p.thinLines = true;
        EXPECT_EQ(CountStrokes(&p, [&] { DrawConcentLines8(p, &grid, NRECT(0, 0, 1000, 1000), 1.0, 500, 500, 255); }),
                  135);
        EXPECT_EQ(g_lastTotal, 134);
    }
    {
        // 100 x 100: R = 70.7, D = 141.4, N = 4.29: five strokes.
        TSpeedLineParam p;
        p.halfWidth = 8.25;
        p.density = 0.25;
        p.thinLines = true;
        EXPECT_EQ(CountStrokes(&p, [&] { DrawSpeedLines8(p, &grid, NRECT(0, 0, 100, 100), 1.0, 255); }), 5);
    }
    {
        // a = 300, b = 400: R = 500, N = 2 pi 500 / 10 x 0.5 = 157.08: 158 strokes.
        TUniFlashParam p;
        p.thinLines = true;
        EXPECT_EQ(CountStrokes(&p, [&] { DrawUniFlash8(p, &grid, NRECT(0, 0, 600, 800), 1.0, 300, 400, 255); }), 158);
    }
    {
        // An empty extent has no radius and no strokes; a zero density none either.
        TConcentParam p;
        EXPECT_EQ(CountStrokes(&p, [&] { DrawConcentLines8(p, &grid, NRECT(), 1.0, 0, 0, 255); }), 0);
        TSpeedLineParam q;
        q.density = 0;
        EXPECT_EQ(CountStrokes(&q, [&] { DrawSpeedLines8(q, &grid, NRECT(0, 0, 100, 100), 1.0, 255); }), 0);
    }
}

// Each effect drawn at one depth, with the settings a test chooses.
struct TEffect {
    const char* name;
    std::function<void(TLineEffectParam&, CImageTile32*, CImageTile8*, CImageTile1*, double scale)> draw;
};

std::vector<TEffect> Effects() {
    const NRECT extent(0, 0, 300, 200);
    return {
        {"concentration",
         [extent](TLineEffectParam& s, CImageTile32* g32, CImageTile8* g8, CImageTile1* g1, double scale) {
             TConcentParam p;
             static_cast<TLineEffectParam&>(p) = s;
             p.aspect = 0.3;
             p.waveCount = 5;
             if (g32) DrawConcentLines32(p, g32, extent, scale, 120, 90, 0xFF000000u);
             if (g8) DrawConcentLines8(p, g8, extent, scale, 120, 90, 255);
             if (g1) DrawConcentLines1(p, g1, extent, scale, 120, 90, 1);
         }},
        {"uni-flash",
         [extent](TLineEffectParam& s, CImageTile32* g32, CImageTile8* g8, CImageTile1* g1, double scale) {
             TUniFlashParam p;
             static_cast<TLineEffectParam&>(p) = s;
             p.offsetJitter = 0.2;
             if (g32) DrawUniFlash32(p, g32, extent, scale, 150, 100, 0xFF000000u);
             if (g8) DrawUniFlash8(p, g8, extent, scale, 150, 100, 255);
             if (g1) DrawUniFlash1(p, g1, extent, scale, 150, 100, 1);
         }},
        {"speed lines",
         [extent](TLineEffectParam& s, CImageTile32* g32, CImageTile8* g8, CImageTile1* g1, double scale) {
             TSpeedLineParam p;
             static_cast<TLineEffectParam&>(p) = s;
             p.angle = 0.4;
             if (g32) DrawSpeedLines32(p, g32, extent, scale, 0xFF000000u);
             if (g8) DrawSpeedLines8(p, g8, extent, scale, 255);
             if (g1) DrawSpeedLines1(p, g1, extent, scale, 1);
         }},
    };
}

TLineEffectParam Jittered(bool antiAlias) {
    TLineEffectParam s;
    s.halfWidth = 4;
    s.widthJitter = 0.3;
    s.lengthJitter = 0.4;
    s.spacingJitter = 0.5;
    s.antiAlias = antiAlias;
    return s;
}

TEST(LineEffects, OneSeedDrawsTheSameStrokesAtEveryDepth) {
    for (const TEffect& e : Effects()) {
        SCOPED_TRACE(e.name);
        CImageTile32 g32;
        CImageTile8 g8;
        CImageTile1 g1;
        g32.Resize(300, 200);
        g8.Resize(300, 200);
        g1.Resize(300, 200);
        TLineEffectParam s = Jittered(false);
        SeedRandom(77);
        e.draw(s, &g32, nullptr, nullptr, 1.0);
        const int32_t after = DrawRandom();
        SeedRandom(77);
        e.draw(s, nullptr, &g8, nullptr, 1.0);
        EXPECT_EQ(DrawRandom(), after);
        SeedRandom(77);
        e.draw(s, nullptr, nullptr, &g1, 1.0);
        EXPECT_EQ(DrawRandom(), after);
        // Without anti-aliasing every depth covers the same pixels, fully.
        int64_t inked = 0, differ = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                const bool a = g32.GetPixel(x, y) >> 24 != 0, b = g8.GetPixel(x, y) != 0, c = g1.GetPixel(x, y) != 0;
                inked += a;
                differ += (a != b) + (a != c);
                if (a) {
                    EXPECT_EQ(g32.GetPixel(x, y), 0xFF000000u);
                }
            }
        EXPECT_GT(inked, 3000);
        EXPECT_EQ(differ, 0);
    }
}

TEST(LineEffects, TheOneBitResultIsTheEightBitOneCutAtHalf) {
    // Sparse strokes, so that no two anti-aliased edges meet: each 1-bit pixel is set exactly where
    // the 8-bit coverage reaches 128.
    for (const TEffect& e : Effects()) {
        SCOPED_TRACE(e.name);
        CImageTile8 g8;
        CImageTile1 g1;
        g8.Resize(300, 200);
        g1.Resize(300, 200);
        TLineEffectParam s = Jittered(true);
        s.density = 0.08;
        s.widthJitter = 0;
        SeedRandom(5);
        e.draw(s, nullptr, &g8, nullptr, 1.0);
        SeedRandom(5);
        e.draw(s, nullptr, nullptr, &g1, 1.0);
        int64_t soft = 0, differ = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                const uint8_t v = g8.GetPixel(x, y);
                soft += v > 0 && v < 255;
                differ += (v >= 128) != (g1.GetPixel(x, y) != 0);
            }
        EXPECT_GT(soft, 100) << "the edges are anti-aliased";
        EXPECT_LE(differ, soft / 50) << "only where strokes overlap may the two differ";
    }
}

TEST(LineEffects, ScaleThinLinesAndCullingLeaveTheStrokeSequenceAlone) {
    for (const TEffect& e : Effects()) {
        SCOPED_TRACE(e.name);
        CImageTile8 full, quarter, thin, culled;
        full.Resize(300, 200);
        quarter.Resize(75, 50);
        thin.Resize(300, 200);
        culled.Resize(300, 200);
        TLineEffectParam s = Jittered(true);
        SeedRandom(9);
        e.draw(s, nullptr, &full, nullptr, 1.0);
        const int32_t after = DrawRandom();
        SeedRandom(9);
        e.draw(s, nullptr, &quarter, nullptr, 0.25);
        EXPECT_EQ(DrawRandom(), after);
        EXPECT_TRUE(quarter.HasTiles());
        TLineEffectParam t = s;
        t.thinLines = true;
        SeedRandom(9);
        e.draw(t, nullptr, &thin, nullptr, 1.0);
        EXPECT_EQ(DrawRandom(), after);
        EXPECT_TRUE(thin.HasTiles());
        // Only strokes with an end inside (or crossing) the culling rectangle are drawn; the ones
        // drawn are drawn exactly as without culling.
        TLineEffectParam c = s;
        c.cullRect = NRECT(0, 0, 100, 80);
        SeedRandom(9);
        e.draw(c, nullptr, &culled, nullptr, 1.0);
        EXPECT_EQ(DrawRandom(), after);
        int64_t inFull = 0, inCulled = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                if (culled.GetPixel(x, y) > full.GetPixel(x, y)) ADD_FAILURE() << x << "," << y;
                inFull += full.GetPixel(x, y) != 0;
                inCulled += culled.GetPixel(x, y) != 0;
            }
        EXPECT_GT(inCulled, 0);
        EXPECT_LT(inCulled, inFull) << "strokes far from the rectangle are skipped";
    }
}

// A preview cuts its strokes to the culling rectangle: inside it they draw exactly what they draw
// uncut, and beyond it (and the cut's margin of two pixels) nothing, so they make no tiles there.
TEST(LineEffects, StrokesCutToTheCullingRectangleDrawOnlyInsideIt) {
    for (const TEffect& e : Effects()) {
        for (const double scale : {1.0, 0.5}) {
            SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(scale));
            CImageTile8 uncut, cut;
            uncut.Resize(300, 200);
            cut.Resize(300, 200);
            TLineEffectParam s = Jittered(true);
            s.cullRect = NRECT(10, 10, 90, 60);
            SeedRandom(9);
            e.draw(s, nullptr, &uncut, nullptr, scale);
            TLineEffectParam c = s;
            c.clipToCull = true;
            SeedRandom(9);
            e.draw(c, nullptr, &cut, nullptr, scale);
            const double x0 = 10 * scale, y0 = 10 * scale, x1 = 100 * scale, y1 = 70 * scale;
            int64_t inked = 0, wrong = 0;
            for (int32_t y = 0; y < 200; ++y)
                for (int32_t x = 0; x < 300; ++x) {
                    const bool inside = x >= x0 && x + 1 <= x1 && y >= y0 && y + 1 <= y1;
                    const bool beyond = x + 1 < x0 - 2 || x > x1 + 2 || y + 1 < y0 - 2 || y > y1 + 2;
                    if (inside) {
                        inked += cut.GetPixel(x, y) != 0;
                        wrong += cut.GetPixel(x, y) != uncut.GetPixel(x, y);
                    }
                    if (beyond) wrong += cut.GetPixel(x, y) != 0;
                }
            EXPECT_GT(inked, 50);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(LineEffects, ThinLinesFollowTheirWorkedNumbers) {
    CImageTile8 g;
    g.Resize(20, 20);
    ASSERT_TRUE(DrawThinLine8(&g, 0, 0, 10, 5, 255, 255));
    EXPECT_EQ(g.GetPixel(0, 0), 255);
    EXPECT_EQ(g.GetPixel(0, 1), 0);
    int32_t columns = 0;
    for (int32_t x = 0; x < 20; ++x) {
        bool any = false;
        for (int32_t y = 0; y < 20; ++y) any = any || g.GetPixel(x, y) != 0;
        columns += any;
    }
    EXPECT_EQ(columns, 11);
    // |dx| = |dy| steps along y: two pixels per row, the second at no opacity on the diagonal.
    CImageTile8 d;
    d.Resize(20, 20);
    DrawThinLine8(&d, 0, 0, 6, 6, 255, 255);
    for (int32_t i = 0; i <= 6; ++i) EXPECT_EQ(d.GetPixel(i, i), 255) << i;
    EXPECT_FALSE(DrawThinLine8(&d, -10, -5, -1, -3, 255, 255)) << "wholly left of the grid";
    // A 1-bit line of value 0 clears what it crosses.
    CImageTile1 b;
    b.Resize(20, 20);
    for (int32_t x = 0; x < 20; ++x) b.SetPixel(x, 4, 1);
    ASSERT_TRUE(DrawThinLine1(&b, 5, 0, 5, 19, 0, 255));
    EXPECT_EQ(b.GetPixel(5, 4), 0);
    EXPECT_EQ(b.GetPixel(6, 4), 1);
}

TEST(LineEffects, AFocusFarOutsideALargeCanvasDrawsOnlyWhatReachesIt) {
    // The strokes run from beyond the canvas toward a focus billions of pixels away: thin lines in
    // fixed point and filled outlines alike must neither overflow nor scatter pixels.
    for (const bool thin : {true, false}) {
        SCOPED_TRACE(thin ? "thin" : "filled");
        CImageTile8 g;
        g.Resize(4000, 3000);
        TConcentParam p;
        p.thinLines = thin;
        p.density = 0.0000005;
        SeedRandom(3);
        DrawConcentLines8(p, &g, NRECT(0, 0, 4000, 3000), 1.0, 3e9, -2e9, 255);
        // Every stroke starts ~3.6e9 pixels from the focus and is half that long: none reaches the
        // canvas, so nothing may be drawn.
        EXPECT_FALSE(g.HasTiles());
        TSpeedLineParam q;
        q.thinLines = thin;
        q.mask = nullptr;
        q.offsetX = -2000000000;
        q.offsetY = 2000000000;
        SeedRandom(3);
        DrawSpeedLines8(q, &g, NRECT(0, 0, 4000, 3000), 1.0, 255);
        EXPECT_FALSE(g.HasTiles());
    }
}

}  // namespace
}  // namespace tavu
