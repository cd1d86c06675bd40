#include "filters/texture_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tavu;

namespace {

// A W x H pattern of every depth whose pixel (x, y) is "on" where on(x, y) holds: colour patterns
// hold opaque black there and opaque white elsewhere, ink and bit patterns full ink or nothing.
struct TPatterns {
    CImageTile32 p32;
    CImageTile8 p8;
    CImageTile1 p1;
    TPatterns(int32_t w, int32_t h, bool (*on)(int32_t, int32_t)) {
        p32.Resize(w, h);
        p8.Resize(w, h);
        p1.Resize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                p32.SetPixel(x, y, on(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
                if (on(x, y)) {
                    p8.SetPixel(x, y, 255);
                    p1.SetPixel(x, y, 1);
                }
            }
    }
};

struct TTargets {
    CImageTile32 t32;
    CImageTile8 t8;
    CImageTile1 t1;
    explicit TTargets(int32_t w = 64, int32_t h = 64) {
        t32.Resize(w, h);
        t8.Resize(w, h);
        t1.Resize(w, h);
    }
    // Ink at (x, y) of the target of that depth, as 0..255.
    int32_t Ink(int depth, int32_t x, int32_t y) const {
        if (depth == 32) {
            const uint32_t c = t32.GetPixel(x, y);
            return (c >> 24) ? 255 - int32_t(c & 255) : 0;
        }
        if (depth == 8) return t8.GetPixel(x, y);
        return t1.GetPixel(x, y) ? 255 : 0;
    }
};

// Fills the target of depth `to` from the pattern of depth `from`.
void Fill(TTargets& t, int to, const TPatterns& p, int from, const NRECT& r, TTextureFillParam param,
          const CImageTile8* mask = nullptr) {
    CImageTile32* t32 = to == 32 ? &t.t32 : nullptr;
    CImageTile8* t8 = to == 8 ? &t.t8 : nullptr;
    CImageTile1* t1 = to == 1 ? &t.t1 : nullptr;
    if (from == 32)
        FillTextureFrom32(t32, t8, t1, r, mask, p.p32, float(p.p32.width), float(p.p32.height), param, nullptr);
    else if (from == 8)
        FillTextureFrom8(t32, t8, t1, r, mask, p.p8, float(p.p8.width), float(p.p8.height), param, nullptr);
    else
        FillTextureFrom1(t32, t8, t1, r, mask, p.p1, float(p.p1.width), float(p.p1.height), param);
}

bool Origin(int32_t x, int32_t y) { return x == 0 && y == 0; }
bool Column3(int32_t x, int32_t) { return x == 3; }
bool LastColumn(int32_t x, int32_t) { return x == 7; }
bool LastRow(int32_t, int32_t y) { return y == 7; }

constexpr int kDepths[] = {32, 8, 1};

TEST(TextureFillEngine, ZoomOffsetAndAngleMapTargetPixelsToPatternPixelsAtEveryDepth) {
    struct Case {
        const char* what;
        bool (*on)(int32_t, int32_t);
        double zoom, angle;
        int32_t offsetX;
        std::vector<std::pair<int32_t, int32_t>> inked, clear;
    };
    const double quarter = std::numbers::pi / 2;
    const Case cases[] = {
        {"zoom 2 takes pattern (0, 0) four times", Origin, 2.0, 0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{2, 0}, {0, 2}}},
        {"offset 3 starts at column 3", Column3, 1.0, 0, 3, {{0, 0}, {8, 5}}, {{3, 0}, {1, 0}}},
        {"offset -1 starts at column W - 1", LastColumn, 1.0, 0, -1, {{0, 0}, {8, 2}}, {{7, 0}}},
        // Turned a quarter: target (x, y) reads pattern (y, -x), so (1, 0) reads row H - 1.
        {"a quarter turn", LastRow, 1.0, quarter, 0, {{1, 0}, {1, 5}}, {{0, 0}, {2, 0}}},
    };
    for (const Case& c : cases)
        for (int from : kDepths)
            for (int to : kDepths) {
                SCOPED_TRACE(testing::Message() << c.what << " from " << from << " to " << to);
                TPatterns p(8, 8, c.on);
                TTargets t;
                TTextureFillParam param;
                param.zoom = c.zoom;
                param.angle = c.angle;
                param.patternOffsetX = c.offsetX;
                Fill(t, to, p, from, NRECT(0, 0, 16, 16), param);
                for (auto [x, y] : c.inked) EXPECT_EQ(t.Ink(to, x, y), 255) << x << "," << y;
                for (auto [x, y] : c.clear) EXPECT_EQ(t.Ink(to, x, y), 0) << x << "," << y;
            }
}

TEST(TextureFillEngine, DensityAndMaskScaleCoverage) {
    TPatterns p(4, 4, [](int32_t, int32_t) { return true; });
    // Density 128 over a full mask gives coverage 128; 255 leaves it whole.
    for (int from : kDepths) {
        TTargets t;
        TTextureFillParam param;
        param.density = 128;
        Fill(t, 8, p, from, NRECT(0, 0, 4, 4), param);
        EXPECT_EQ(t.t8.GetPixel(1, 1), 128) << from;
        param.density = 255;
        Fill(t, 8, p, from, NRECT(2, 2, 1, 1), param);
        EXPECT_EQ(t.t8.GetPixel(2, 2), 255) << from;
    }
    // A mask value of 0 leaves the target exactly as it was, also a 1-bit target; the mask is read
    // at the target position plus the layer offset.
    CImageTile8 mask;
    mask.Resize(64, 64);
    mask.SetPixel(15, 13, 255);
    for (int from : kDepths)
        for (int to : kDepths) {
            TTargets t;
            t.t1.SetPixel(6, 6, 1);
            TTextureFillParam param;
            param.layerOffsetX = 10;
            param.layerOffsetY = 10;
            Fill(t, to, p, from, NRECT(0, 0, 8, 8), param, &mask);
            EXPECT_EQ(t.Ink(to, 5, 3), 255) << from << "->" << to;
            EXPECT_EQ(t.Ink(to, 4, 3), 0) << from << "->" << to;
            if (to == 1) {
                EXPECT_EQ(t.t1.GetPixel(6, 6), 1);
            }
        }
}

TEST(TextureFillEngine, HueTurnsColoursKeepsGreysAndWrapsAroundTheCircle) {
    struct Case {
        uint32_t colour;
        double hue;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xFFFF0000, 120, 0xFF00FF00},   // red to green
        {0xFFFF0000, -120, 0xFF0000FF},  // red to blue
        {0xFF808080, 77, 0xFF808080},    // a grey keeps its colour
        {0xFFFF00FF, 360, 0xFFFF00FF},   // a whole turn changes nothing (magenta keeps its red)
        {0xFFFF00FF, 720, 0xFFFF00FF},
        {0x80FF0000, 120, 0x8000FF00},  // alpha untouched
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HueShiftColour(c.colour, c.hue), c.expected) << std::hex << c.colour << " " << c.hue;
        // The fill gives the same, whether the small pattern is turned once or per pixel.
        for (int32_t size : {4, 256}) {
            CImageTile32 pattern;
            pattern.Resize(size, size);
            pattern.SetPixel(0, 0, c.colour);
            TTargets t(8, 8);
            TTextureFillParam param;
            param.hue = c.hue;
            EXPECT_EQ(HueShiftNeedsWaitCursor(pattern, param), size == 256);
            FillTextureFrom32(&t.t32, nullptr, nullptr, NRECT(0, 0, 1, 1), nullptr, pattern, float(size),
                              float(size), param, nullptr);
            EXPECT_EQ(t.t32.GetPixel(0, 0), c.expected) << size;
        }
    }
}

TEST(TextureFillEngine, OnlyColourPatternsClearBitsOfOneBitTargets) {
    // White pattern pixels have ink 0: a colour pattern clears the bits under them; ink and bit
    // patterns never clear.
    TPatterns p(2, 1, [](int32_t x, int32_t) { return x == 0; });
    for (int from : kDepths) {
        TTargets t;
        for (int32_t x = 0; x < 4; ++x) t.t1.SetPixel(x, 0, 1);
        Fill(t, 1, p, from, NRECT(0, 0, 4, 1), TTextureFillParam());
        EXPECT_EQ(t.t1.GetPixel(0, 0), 1) << from;
        EXPECT_EQ(t.t1.GetPixel(1, 0), from == 32 ? 0 : 1) << from;
    }
    // A 1-bit target turns interpolation off for bit patterns.
    TTargets t;
    TTextureFillParam param;
    param.interpolate = true;
    param.angle = 0.5;
    FillTextureFrom1(nullptr, nullptr, &t.t1, NRECT(0, 0, 4, 4), nullptr, p.p1, 2, 1, param);
    EXPECT_FALSE(param.interpolate);
}

TEST(TextureFillEngine, WrappedBilinearSamplesAndAbsentTiles) {
    CImageTile32 c;
    c.Resize(2, 1);
    c.SetPixel(0, 0, 0xFF123456);  // (1, 0) stays absent-transparent
    // Halfway (fx = 128, fy = 0): the opaque pixel's colour with alpha 127.
    EXPECT_EQ(SampleTileWrapped32(c, 128 << 8, 0), 0x7F123456u);
    // Wrapping: from column 1 towards column 0 again, which now weighs 128.
    EXPECT_EQ(SampleTileWrapped32(c, (1 << 16) + (128 << 8), 0), 0x80123456u);
    CImageTile8 g;
    g.Resize(2, 2);
    g.SetPixel(0, 0, 200);
    EXPECT_EQ(SampleTileWrapped8(g, 0, 0), 200);
    EXPECT_EQ(SampleTileWrapped8(g, -(1 << 16), 0), 0);  // column -1 is column 1
    CImageTile1 b;
    b.Resize(2, 2);
    b.SetPixel(1, 1, 1);
    EXPECT_EQ(SampleTileWrapped1(b, 1 << 16, 1 << 16), 255);
    EXPECT_EQ(SampleTileWrapped1(b, 0, 0), 0);
    // An absent pattern grid fills nothing.
    CImageTile32 empty;
    empty.Resize(300, 300);
    TTargets t;
    TTextureFillParam param;
    FillTextureFrom32(&t.t32, nullptr, nullptr, NRECT(0, 0, 64, 64), nullptr, empty, 300, 300, param, nullptr);
    EXPECT_EQ(t.t32.CountTiles(), 0);
}

TEST(TextureFillEngine, ReducedLevelsAndFillSources) {
    struct Level {
        double zoom;
        int32_t level;
        double scale, rest;
    };
    for (const Level& l : {Level{1.0, 0, 1.0, 1.0}, Level{0.5, 1, 0.5, 1.0}, Level{0.3, 1, 0.5, 0.6},
                           Level{0.25, 2, 0.25, 1.0}, Level{0.05, 4, 1.0 / 16, 0.8}}) {
        double scale = -1, rest = -1;
        EXPECT_EQ(SelectMipLevel(l.zoom, &scale, &rest), l.level) << l.zoom;
        EXPECT_DOUBLE_EQ(scale, l.scale);
        EXPECT_NEAR(rest, l.rest, 1e-12);
    }
    double scale = 7, rest = 7;
    EXPECT_EQ(SelectMipLevel(1.0 / 128, &scale, &rest), -1);
    EXPECT_EQ(scale, 7);
    struct Size {
        int32_t w, h, fw, fh;
    };
    for (const Size& s : {Size{10, 10, 160, 160}, Size{100, 50, 400, 200}, Size{128, 64, 512, 256},
                          Size{200, 300, 200, 300}}) {
        CImage8 image;
        image.Resize(s.w, s.h);
        image.Fill(0);
        image.SetPixel(s.w - 1, 0, 9);
        CImageTile8 grid;
        ASSERT_TRUE(BuildFillSource8(&grid, image));
        EXPECT_EQ(int32_t(grid.width), s.fw);
        EXPECT_EQ(int32_t(grid.height), s.fh);
        EXPECT_EQ(grid.GetPixel(s.fw - 1, s.fh - s.h), 9);
    }
}

TEST(TextureFillEngine, LargeTargetsAtSmallZoomsStepIn64Bits) {
    // At zoom 0.05 every target pixel advances 20 pattern pixels: x = 30000 lies 600000 pattern
    // pixels out, far beyond 32-bit 16.16 positions. Column 600000 mod 7 = 2.
    CImageTile8 pattern;
    pattern.Resize(7, 1);
    pattern.SetPixel(2, 0, 255);
    CImageTile8 target;
    target.Resize(30010, 1);
    TTextureFillParam param;
    param.zoom = 0.05;
    FillTextureFrom8(nullptr, &target, nullptr, NRECT(29990, 0, 20, 1), nullptr, pattern, 7, 1, param, nullptr);
    for (int32_t x = 29990; x < 30010; ++x) EXPECT_EQ(target.GetPixel(x, 0), (int64_t(x) * 20 % 7 == 2) ? 255 : 0) << x;
}

}  // namespace
