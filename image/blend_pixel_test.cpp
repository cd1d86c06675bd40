/*
 * Checks the single-pixel blends, the 8-bit value blends, the 2x2 averages, the colour measures
 * and the 256-entry colour list. Random pixels go through each blend at levels 0 and 3 and are
 * compared with RefBlend, an integer model of the expected rounding. Fixed cases then pin edges
 * such as opacity 0, white sources and transparent pixels. A blend overwrites its first argument,
 * so the tests keep the starting pixel apart. Pixels are packed as 0xAARRGGBB.
 */
#include "image/blend_pixel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "image/color_list256.h"
#include "image/pixel_average.h"
#include "image/pixel_test_util.h"
#include "image/pixel_value.h"

namespace tavu {
namespace {

using testing_util::PixelRandom;
using testing_util::ScopedBlendLevel;

using BlendFn = void (*)(uint32_t&, uint32_t, uint8_t);

// --- A plain per-channel statement of each rule, written apart from the code under test. ---

struct Px {
    int c[3];  // R, G, B
    int A;
};
Px Split(uint32_t p) {
    return {{int(p >> 16) & 255, int(p >> 8) & 255, int(p) & 255}, int(p >> 24)};
}
// Nothing is masked here, so a channel must already lie in 0..255; a value of 256 would spill into
// its neighbour.
uint32_t Join(const Px& p) {
    return (uint32_t(p.A) << 24) | (uint32_t(p.c[0]) << 16) | (uint32_t(p.c[1]) << 8) | uint32_t(p.c[2]);
}
bool White(const Px& s) {
    return s.c[0] == 255 && s.c[1] == 255 && s.c[2] == 255;
}

// Returns the pixel expected from blending sw into dw at opacity a; vec picks the rounding used at
// level 3. The destination alpha survives except in the three Over rules. A name that matches no
// branch yields dw unchanged, so an entry added to kBlends needs a branch of the same name.
uint32_t RefBlend(const std::string& op, bool vec, uint32_t dw, uint32_t sw, int a) {
    Px d = Split(dw);
    const Px s = Split(sw);
    if (op == "Normal") {
        // The weights a + 1 and 255 - a sum to 256. Opacity 255 gives exactly the source, but
        // opacity 0 still moves the pixel: white under black becomes 255 * 255 / 256 = 254.
        for (int i = 0; i < 3; ++i) d.c[i] = (s.c[i] * (a + 1) + d.c[i] * (255 - a)) / 256;
    } else if (op == "Add" || op == "Subtract") {
        const int div = vec ? 256 : 255;
        for (int i = 0; i < 3; ++i) {
            const int t = a * s.c[i] / div;
            d.c[i] = op == "Add" ? std::min(255, d.c[i] + t) : std::max(0, d.c[i] - t);
        }
    } else if (op == "Multiply") {
        // White has to leave early for the vec formula: f would be 255, and 255 * 128 / 256 would
        // darken a channel of 128 to 127.
        if (White(s)) return dw;
        for (int i = 0; i < 3; ++i) {
            if (vec) {
                const int f = std::min(255, s.c[i] + 2 * ((255 - s.c[i]) * (255 - a) / 512));
                d.c[i] = f * d.c[i] / 256;
            } else if (a == 255) {
                d.c[i] = d.c[i] * s.c[i] / 255;
            } else {
                d.c[i] = d.c[i] * (255 - a * (255 - s.c[i]) / 255) / 255;
            }
        }
    } else if (op == "Alpha") {
        const int w = a * s.A / 255;
        // Opacity 128 with source alpha 1 gives weight 128 / 255 = 0. The vec rule then keeps the
        // pixel, while the other goes on with weights 1 and 255 and can still change it.
        if (vec && w == 0) return dw;
        for (int i = 0; i < 3; ++i) d.c[i] = (s.c[i] * (w + 1) + d.c[i] * (255 - w)) / 256;
    } else if (op == "AddAlpha") {
        const int w = a * s.A / 255;
        if (w == 0) return dw;
        for (int i = 0; i < 3; ++i) d.c[i] = std::min(255, d.c[i] + s.c[i] * w / (vec ? 256 : 255));
    } else if (op == "MultiplyAlpha") {
        const int w = a * s.A / 255;
        if (White(s) || w == 0) return dw;
        for (int i = 0; i < 3; ++i) {
            if (vec) {
                // f can reach 256: s = 255 with w = 255 gives 65281 / 255. A full destination
                // channel then also comes out as 256, which the min below brings back to 255.
                const int f = (s.c[i] * (w + 1) + 255 * (255 - w) + 1) / 255;
                d.c[i] = std::min(255, (f * d.c[i] + 1) / 255);
            } else {
                d.c[i] = d.c[i] * (255 - (255 - s.c[i]) * w / 255) / 255;
            }
        }
    } else if (op == "Over") {
        // S is the source weight and T the resulting alpha, both scaled by 255. Source alpha 200
        // at opacity 128 over a transparent pixel gives S = T = 25600, so the colour is the
        // source's and the alpha is 25600 / 255 = 100.
        const int S = s.A * a, sa = S / 255, T = S + 255 * d.A - sa * d.A;
        // T is 0 only when source weight and destination alpha are both 0; leaving here avoids a
        // division by zero.
        if (T == 0) return dw;
        const int W = (255 - sa) * d.A;
        for (int i = 0; i < 3; ++i) d.c[i] = (d.c[i] * W + s.c[i] * S) / T;
        d.A = T / 255;
    } else if (op == "MultiplyOver" || op == "InverseOver") {
        const int S = s.A * a, T = S + 255 * d.A - (S / 255) * d.A;
        if (T == 0) return dw;
        // k sets how far the effect replaces the plain over colour o. An opaque destination gives
        // k = 255, so the effect counts alone; a transparent one gives k = 0 and takes o.
        const int W = d.A * ((65025 - S) / 255), sa = S / 255, k = d.A * (T / 255) / 255;
        for (int i = 0; i < 3; ++i) {
            const int o = (d.c[i] * W + s.c[i] * S) / T;
            int effect;
            if (op == "MultiplyOver") {
                effect = d.c[i] * (((255 - sa) * 255 + s.c[i] * sa) / 255) / 255;
            } else {
                const int e = (255 - s.c[i]) * sa / 255;
                // The factor 255 - 2 * d is negative for bright channels, and the division
                // truncates toward zero. With e = 255 the result is 255 - d, so 0x30 becomes 0xCF.
                effect = d.c[i] + (255 - 2 * d.c[i]) * e / 255;
            }
            d.c[i] = (effect * k + (255 - k) * o) / 255;
        }
        d.A = T / 255;
    } else if (op == "LerpRgb" || op == "LerpRgbAlpha") {
        int w = a;
        if (op == "LerpRgbAlpha") {
            if (s.A == 0) return dw;
            w = s.A * a / 255;
        }
        if (a == 0) return dw;
        // These weights sum to 255, so w = 0 keeps the destination exactly, unlike opacity 0 in
        // the Normal rule.
        for (int i = 0; i < 3; ++i) d.c[i] = (d.c[i] * (255 - w) + s.c[i] * w) / 255;
    }
    return Join(d);
}

struct NamedBlend {
    const char* name;
    BlendFn fn;
};
const NamedBlend kBlends[] = {
    {"Normal", BlendPixelNormal},
    {"Add", BlendPixelAdd},
    {"Subtract", BlendPixelSubtract},
    {"Multiply", BlendPixelMultiply},
    {"Alpha", BlendPixelAlpha},
    {"AddAlpha", BlendPixelAddAlpha},
    {"MultiplyAlpha", BlendPixelMultiplyAlpha},
    {"Over", BlendPixelOver},
    {"MultiplyOver", BlendPixelMultiplyOver},
    {"InverseOver", BlendPixelInverseOver},
    {"LerpRgb", LerpPixelRgb},
    {"LerpRgbAlpha", LerpPixelRgbAlpha},
};

TEST(BlendPixel, EveryBlendFollowsItsRuleAtBothLevelsOnRandomPixels) {
    PixelRandom rnd(7);
    for (int level : {0, 3}) {
        ScopedBlendLevel scoped(level);
        for (const NamedBlend& b : kBlends) {
            for (int n = 0; n < 20000; ++n) {
                const uint32_t d0 = rnd.Pixel(), s = rnd.Pixel();
                const uint8_t a = rnd.Byte();
                uint32_t d = d0;
                b.fn(d, s, a);
                const uint32_t want = RefBlend(b.name, level == 3, d0, s, a);
                if (d != want) {
                    ADD_FAILURE() << b.name << " level " << level << " d=" << std::hex << d0 << " s=" << s
                                  << " a=" << std::dec << int(a) << ": got " << std::hex << d << " want "
                                  << want;
                    // Leaves only the innermost loop, so a blend reports at most one failure per
                    // level and the others still run. They share rnd, so after a failure the later
                    // blends see different pixels than in a passing run.
                    break;
                }
            }
        }
    }
}

TEST(BlendPixel, WorkedExamples) {
    struct Case {
        const char* what;
        BlendFn fn;
        int level;
        uint32_t d, s;
        uint8_t a;
        uint32_t want;
    };
    // Several blends appear at both levels because the rounding differs: subtracting white from
    // white leaves 0 at level 0, but 255 - 65025 / 256 = 1 at level 3.
    const Case cases[] = {
        {"normal at opacity 0 is not an identity", BlendPixelNormal, 0, 0xFFFFFFFF, 0xFF000000, 0,
         0xFFFEFEFE},
        {"normal at opacity 0, vector level", BlendPixelNormal, 3, 0xFFFFFFFF, 0xFF000000, 0, 0xFFFEFEFE},
        {"normal at 255 takes colour, keeps alpha", BlendPixelNormal, 3, 0x80123456, 0x00ABCDEF, 255,
         0x80ABCDEF},
        {"multiply by white leaves pixel", BlendPixelMultiply, 0, 0x80123456, 0x00FFFFFF, 200, 0x80123456},
        {"multiply by white leaves pixel, vector", BlendPixelMultiply, 3, 0x80123456, 0x00FFFFFF, 200,
         0x80123456},
        {"multiply by opaque black", BlendPixelMultiply, 0, 0xFF808080, 0xFF000000, 255, 0xFF000000},
        {"multiply by opaque black, vector", BlendPixelMultiply, 3, 0xFF808080, 0xFF000000, 255, 0xFF000000},
        {"multiply-alpha by white", BlendPixelMultiplyAlpha, 0, 0x80123456, 0xFFFFFFFF, 255, 0x80123456},
        {"multiply-alpha by white, vector", BlendPixelMultiplyAlpha, 3, 0x80123456, 0x10FFFFFF, 255,
         0x80123456},
        {"multiply-alpha by opaque black", BlendPixelMultiplyAlpha, 0, 0xFF808080, 0xFF000000, 255,
         0xFF000000},
        {"multiply-alpha by opaque black, vector", BlendPixelMultiplyAlpha, 3, 0xFF808080, 0xFF000000, 255,
         0xFF000000},
        {"multiply-alpha saturates a full channel", BlendPixelMultiplyAlpha, 3, 0xFFFF0000, 0xFFFF0000, 255,
         0xFFFF0000},
        {"add white onto black", BlendPixelAdd, 0, 0xFF000000, 0xFFFFFFFF, 255, 0xFFFFFFFF},
        {"add white onto black, vector", BlendPixelAdd, 3, 0xFF000000, 0xFFFFFFFF, 255, 0xFFFEFEFE},
        {"subtract white from white", BlendPixelSubtract, 0, 0xFFFFFFFF, 0xFFFFFFFF, 255, 0xFF000000},
        {"subtract white from white, vector", BlendPixelSubtract, 3, 0xFFFFFFFF, 0xFFFFFFFF, 255, 0xFF010101},
        {"alpha at weight 0 still writes", BlendPixelAlpha, 0, 0xFFFFFFFF, 0x01000000, 128, 0xFFFEFEFE},
        {"alpha at weight 0, vector", BlendPixelAlpha, 3, 0xFFFFFFFF, 0x01000000, 128, 0xFFFFFFFF},
        {"over with source alpha 0", BlendPixelOver, 3, 0x80123456, 0x00ABCDEF, 255, 0x80123456},
        {"over at opacity 0", BlendPixelOver, 3, 0x80123456, 0xFFABCDEF, 0, 0x80123456},
        {"over onto transparent scales alpha", BlendPixelOver, 3, 0x00123456, 0xC8102030, 128, 0x64102030},
        {"over onto opaque stays opaque", BlendPixelOver, 3, 0xFF000000, 0x80FFFFFF, 255, 0xFF808080},
        {"inverse-over, black source inverts", BlendPixelInverseOver, 3, 0xFF30C0FF, 0xFF000000, 255,
         0xFFCF3F00},
        {"lerp at 255 takes colour", LerpPixelRgb, 3, 0x40000000, 0x00FFFFFF, 255, 0x40FFFFFF},
        {"lerp-alpha with transparent source", LerpPixelRgbAlpha, 3, 0x40000000, 0x00FFFFFF, 255, 0x40000000},
    };
    for (const Case& c : cases) {
        ScopedBlendLevel scoped(c.level);
        uint32_t d = c.d;
        c.fn(d, c.s, c.a);
        // GoogleTest prints the two integers in decimal, so the result is repeated in hex to
        // compare with the table.
        EXPECT_EQ(d, c.want) << c.what << std::hex << " got " << d;
    }
}

TEST(BlendValue8, RulesAndEdges) {
    struct Case {
        void (*fn)(uint8_t&, uint8_t, uint8_t);
        uint8_t d, v, a, want;
    };
    // Add and subtract first scale v by a / 255: 255 at opacity 128 is 128, so 10 becomes 138 and
    // 200 becomes 72. The rows at opacity 255 exercise the limits 255 and 0.
    const Case cases[] = {
        {BlendValue8, 100, 200, 0, 100},   {BlendValue8, 100, 200, 255, 200},
        {BlendValue8, 100, 200, 128, 150},  // (200*128 + 127*100) / 255
        {AddValue8, 200, 255, 255, 255},   {AddValue8, 10, 255, 128, 138},
        {SubtractValue8, 10, 255, 255, 0}, {SubtractValue8, 200, 255, 128, 72},
    };
    for (const Case& c : cases) {
        uint8_t d = c.d;
        c.fn(d, c.v, c.a);
        EXPECT_EQ(int(d), int(c.want)) << int(c.d) << " " << int(c.v) << " " << int(c.a);
    }
}

TEST(PixelAverage, TwoByTwoBlocks) {
    const uint32_t transparent[4] = {0, 0x00FFFFFF, 0x00123456, 0};
    EXPECT_EQ(AveragePixels2x2Alpha(transparent, 2), 0u);
    // Two opaque reds over two transparent pixels: the transparent ones lend no colour.
    const uint32_t half[4] = {0xFFFF0000, 0x000000FF, 0xFFFF0000, 0x0000FF00};
    // Alpha averages over all four pixels, 510 / 4 = 127 = 0x7F, while red stays 0xFF because
    // colour is weighted by alpha.
    EXPECT_EQ(AveragePixels2x2Alpha(half, 2), 0x7FFF0000u);
    // Stride in pixels: the block's lower row starts `stride` pixels on.
    const uint32_t wide[6] = {0xFF000000, 0xFF0000FF, 0x12345678, 0xFF00FF00, 0xFFFF0000, 0x12345678};
    // The block is entries 0, 1, 3 and 4, so each colour channel is 255 / 4 = 63 = 0x3F. The
    // 0x12345678 entries lie outside it and would expose a wrong stride.
    EXPECT_EQ(AveragePixels2x2Alpha(wide, 3), 0xFF3F3F3Fu);
    EXPECT_EQ(AveragePixels2x2(wide, 3), 0xFF3F3F3Fu);
    const uint32_t mixed[4] = {0x00FF0000, 0x00FF0000, 0x000000FF, 0x00000003};
    // The plain average ignores source alpha and returns an opaque pixel; red is 510 / 4 = 127.
    EXPECT_EQ(AveragePixels2x2(mixed, 2), 0xFF7F0000u | (258 / 4));

    const uint8_t v[6] = {1, 2, 99, 3, 5, 99};
    EXPECT_EQ(AverageValues2x2(v, 3), 2);  // (1 + 2 + 3 + 5) / 4
}

TEST(PixelValue, Measures) {
    EXPECT_EQ(PixelLuminance(0xFF808080), 128u);
    EXPECT_EQ(PixelLuminance(0xFFFFFFFF), 255u);
    EXPECT_EQ(PixelLuminance(0x00000000), 0u);
    EXPECT_EQ(PixelAverage(0xFF0A0B0D), 11u);
    EXPECT_EQ(PixelLightness(0xFF10F080), (0xF0u + 0x10u) >> 1);

    uint32_t p = 0x11223344;
    SwapRedBlue(p);
    EXPECT_EQ(p, 0x11443322u);

    EXPECT_EQ(ColorDistanceSq(0x00010203, 0xFF040506), 27u);  // alpha ignored
    // The expected values fit a sum of the four channel differences divided by 3: 765 / 3 = 255,
    // 1020 / 3 = 340 and 10 / 3 = 3. Here 1 / 3 would be 0, so it is raised to 1.
    EXPECT_EQ(ColorDistance32(0xFF000000, 0xFF000001), 1u);   // never 0 for different pixels
    EXPECT_EQ(ColorDistance32(0xFF000000, 0xFFFFFFFF), 255u);
    EXPECT_EQ(ColorDistance32(0x00000000, 0xFFFFFFFF), 255u);  // 340, capped
    EXPECT_EQ(ColorDistance32(0x00000000, 0x00000000), 0u);
    EXPECT_EQ(ColorDistance32(0x0A000000, 0x00000000), 3u);  // alpha counts
    EXPECT_EQ(ColorDistance8(3, 250), 247u);
    // Being nonzero is not what counts: 2 and 4 share a clear lowest bit and match, while 1
    // differs from 4.
    EXPECT_EQ(ColorDistance1(2, 4), 0u);
    EXPECT_EQ(ColorDistance1(1, 4), 255u);
}

TEST(ColorList256, AppendUniqueAndFull) {
    TColorList256 list;
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.AddUnique(0xFF112233));
    // AddUnique returns false both for a colour already held, as here, and for a full list, as
    // below; IndexOf tells the two apart.
    EXPECT_FALSE(list.AddUnique(0xFF112233));
    list.Append(0xFF112233);  // Append does not look for duplicates
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.IndexOf(0xFF112233), 0);
    EXPECT_EQ(list.IndexOf(0x12345678), -1);

    list.Clear();
    for (uint32_t i = 0; i < 256; ++i) list.Append(i);
    // The list holds 256 entries, and a further Append is dropped without any sign to the caller.
    list.Append(999);
    EXPECT_EQ(list.count, 256);
    EXPECT_EQ(list.IndexOf(999), -1);
    // A full list cannot take a new colour, and says so.
    EXPECT_FALSE(list.AddUnique(1000));
    EXPECT_EQ(list.count, 256);
}

}  // namespace
}  // namespace tavu
