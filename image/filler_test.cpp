/*
 * Checks gradient and texture fills through CFiller by comparing parameters and colours with
 * values worked out by hand. Gradient tests read the 0 to 255 parameter first and then the blended
 * colour, so a failure shows which of the two stages went wrong. Where placement matters,
 * SetTransform is called after the fills are changed and before anything is sampled. The texture
 * tests also call the level choice and the bilinear sampler directly.
 */
#include "image/filler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>

#include "image/blend_pixel.h"

namespace tavu {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// Takes the lower colour by value, so the in-place blend leaves the caller's colour alone and
// calls can be nested to express stacked fills.
uint32_t Over(uint32_t below, uint32_t above, uint8_t opacity) {
    BlendPixelOver(below, above, opacity);
    return below;
}

// Reads the parameter before colours and opacity are involved. It depends on the transform in
// force, so a test that moves end points sets the transform first.
uint8_t T(const CFiller& f, int32_t x, int32_t y, int32_t index = 0) {
    return f.fills.items[index]->gradient.ParameterAt(x, y);
}

TEST(Filler, LinearGradientWorkedExamples) {
    CFiller f;
    ASSERT_NE(f.AddGradient(0, 0, kBlack, 100, 0, kWhite, 0, 0, 0), nullptr);
    // One pixel advances 65536 / 100 = 655.36, truncated to 655 in 16.16.
    EXPECT_EQ(f.fills.items[0]->gradient.mapping[0], 655);
    // The expected values agree with 655 * x >> 8. For x = 101 that is 66155 >> 8 = 258, which
    // clamps to 255, wraps to 258 - 256 = 2 and mirrors to 511 - 258 = 253. For x = -7 it is -18,
    // which clamps to 0, wraps to 238 and mirrors to 18.
    struct {
        int32_t x;
        uint8_t clamp, repeat, mirror;
    } const cases[] = {
        {-7, 0, 238, 18},   {0, 0, 0, 0},       {50, 127, 127, 127}, {100, 255, 255, 255},
        {101, 255, 2, 253}, {200, 255, 255, 0}, {5000, 255, 248, 7},
    };
    CFiller repeat, mirror;
    repeat.AddGradient(0, 0, kBlack, 100, 0, kWhite, 0, 1, 0);
    mirror.AddGradient(0, 0, kBlack, 100, 0, kWhite, 0, 2, 0);
    for (const auto& c : cases) {
        // The axis is horizontal, so the row must not influence the parameter, even above the
        // origin.
        for (int32_t y : {-30, 0, 77}) {
            EXPECT_EQ(T(f, c.x, y), c.clamp) << c.x;
            EXPECT_EQ(T(repeat, c.x, y), c.repeat) << c.x;
            EXPECT_EQ(T(mirror, c.x, y), c.mirror) << c.x;
        }
    }
    EXPECT_EQ(f.GetColorAt(0, 3), kBlack);
    EXPECT_EQ(f.GetColorAt(-20, 3), kBlack);
    // The parameter serves as the opacity of colour B over colour A; the white base does not show
    // through because A is opaque.
    EXPECT_EQ(f.GetColorAt(50, 3), Over(kBlack, kWhite, 127));
    EXPECT_EQ(f.GetColorAt(100, 3), kWhite);

    CFiller down;
    down.AddGradient(0, 0, kBlack, 0, 100, kWhite, 0, 0, 0);
    for (int32_t x : {-500, 0, 50, 900}) {
        EXPECT_EQ(T(down, x, 0), 0);
        EXPECT_EQ(T(down, x, 50), 127);
        EXPECT_EQ(T(down, x, 100), 255);
    }
}

TEST(Filler, CircleGradientsFillModesAndVisibility) {
    CFiller clamp, repeat, reversed;
    clamp.AddGradient(50, 50, kBlack, 150, 50, kWhite, 1, 0, 0);
    repeat.AddGradient(50, 50, kBlack, 150, 50, kWhite, 1, 1, 0);
    reversed.AddGradient(50, 50, kBlack, 150, 50, kWhite, 2, 0, 0);
    // Half the radius gives a quarter of the range: 0.25 * 255 = 63.75, cut to 63. The repeating
    // circle below follows the plain distance instead, so the same point gives 127.
    EXPECT_EQ(T(clamp, 100, 50), 63);  // follows the square of the distance
    EXPECT_EQ(T(clamp, 50, 100), 63);
    EXPECT_EQ(T(repeat, 100, 50), 127);
    EXPECT_EQ(T(repeat, 50, 250), 254);  // 510 wrapped
    EXPECT_EQ(T(clamp, 50, 50), 0);
    EXPECT_EQ(T(clamp, 150, 50), 255);
    EXPECT_EQ(T(reversed, 50, 50), 255);

    // Colour A fading out over the base colour.
    CFiller fade;
    // With the last argument 1, colour B takes no part: colour A is laid over the base with
    // opacity 255 minus the parameter. At x = 50 that is 255 - 127 = 128.
    fade.AddGradient(0, 0, kRed, 100, 0, kBlack, 0, 0, 1);
    EXPECT_EQ(fade.GetColorAt(0, 0), kRed);
    EXPECT_EQ(fade.GetColorAt(100, 0), kWhite);
    EXPECT_EQ(fade.GetColorAt(300, 0), kWhite);
    EXPECT_EQ(fade.GetColorAt(50, 0), Over(kWhite, kRed, 128));

    // Fills stack in index order; an invisible one changes nothing.
    CFiller stack;
    stack.AddGradient(0, 0, kBlack, 100, 0, kWhite, 0, 0, 0);
    stack.AddGradient(0, 0, kRed, 100, 0, kBlack, 0, 0, 1);
    // The fading red is blended over the result of the first fill rather than over the base
    // colour.
    EXPECT_EQ(stack.GetColorAt(50, 0), Over(Over(kBlack, kWhite, 127), kRed, 128));
    stack.fills.items[1]->visible = false;
    EXPECT_EQ(stack.GetColorAt(50, 0), Over(kBlack, kWhite, 127));
    stack.fills.items[0]->visible = false;
    EXPECT_EQ(stack.GetColorAt(50, 0), kWhite);
}

TEST(Filler, ZeroLengthGradients) {
    CFiller linear, clamp, repeat, mirror;
    // With both end points equal there is no direction or length to divide by. The linear form
    // becomes a step at x = 10, with the point's own column still on the side of colour A.
    linear.AddGradient(10, 10, kBlack, 10, 10, kWhite, 0, 0, 0);
    clamp.AddGradient(10, 10, kBlack, 10, 10, kWhite, 1, 0, 0);
    repeat.AddGradient(10, 10, kBlack, 10, 10, kWhite, 1, 1, 0);
    mirror.AddGradient(10, 10, kBlack, 10, 10, kWhite, 1, 2, 0);
    for (int32_t y : {0, 10, 99}) {
        EXPECT_EQ(T(linear, 9, y), 0);
        EXPECT_EQ(T(linear, 10, y), 0);
        EXPECT_EQ(T(linear, 11, y), 255);
        for (int32_t x : {-4, 10, 11, 300}) {
            // A circle without radius has no inside: clamped, even its centre reads 255, while
            // both wrapping modes read 0 everywhere sampled here.
            EXPECT_EQ(T(clamp, x, y), 255);
            EXPECT_EQ(T(repeat, x, y), 0);
            EXPECT_EQ(T(mirror, x, y), 0);
        }
    }
}

// A short gradient far from the output origin: the sums of the 16.16 mapping pass 2^31, where
// 32-bit arithmetic would wrap and give colour A where colour B belongs.
TEST(Filler, LinearGradientFarFromTheOriginDoesNotWrap) {
    CFiller f;
    f.AddGradient(0, 0, kBlack, 1, 0, kWhite, 0, 0, 0);
    // A length of 1 gives a step of 65536, so the product is 40000 * 65536 = 2621440000, above
    // 2^31 = 2147483648.
    EXPECT_EQ(f.GetColorAt(40000, 7), kWhite);
    EXPECT_EQ(f.GetColorAt(-40000, 7), kBlack);
    // With the origin at -20000, output x = 20000 is again 40000 pixels away, and x = -20001 lies
    // one pixel before colour A.
    f.SetTransform(-20000, 0, 1.0);
    EXPECT_EQ(f.GetColorAt(20000, 5), kWhite);
    EXPECT_EQ(f.GetColorAt(-20001, 5), kBlack);
}

// The object operations move the gradient with the object: after a move, a quarter or half turn
// or a mirror of the object, each pixel takes the parameter its original pixel had. Circles about
// whole pixels come out exactly; the linear mapping is truncated to 16.16 after the turn's sine and
// cosine, which can move a parameter by one step (in a circle of 256 steps for repeats).
TEST(Filler, GradientFollowsTheObjectWhenItMovesOrTurns) {
    static constexpr double W = 640, H = 480;
    using Move = void (*)(CFiller&);
    using Where = std::pair<int32_t, int32_t> (*)(int32_t, int32_t);
    // Each move is paired with the place an original pixel ends up at. Points are mirrored as W -
    // x, not W - 1 - x, so x = 0 maps to 640, just off the image; the parameter is defined there
    // as well.
    struct Case {
        const char* name;
        Move move;
        Where where;
    } const cases[] = {
        {"offset", [](CFiller& f) { f.Offset(37, -12); },
         [](int32_t x, int32_t y) { return std::pair(x + 37, y - 12); }},
        {"cw", [](CFiller& f) { f.fills.items[0]->Rotate90CW(H); },
         [](int32_t x, int32_t y) { return std::pair(int32_t(H) - y, x); }},
        {"ccw", [](CFiller& f) { f.fills.items[0]->Rotate90CCW(W); },
         [](int32_t x, int32_t y) { return std::pair(y, int32_t(W) - x); }},
        {"180", [](CFiller& f) { f.fills.items[0]->Rotate180(W, H); },
         [](int32_t x, int32_t y) { return std::pair(int32_t(W) - x, int32_t(H) - y); }},
        {"flipH", [](CFiller& f) { f.fills.items[0]->FlipHorizontal(W); },
         [](int32_t x, int32_t y) { return std::pair(int32_t(W) - x, y); }},
        {"flipV", [](CFiller& f) { f.fills.items[0]->FlipVertical(H); },
         [](int32_t x, int32_t y) { return std::pair(x, int32_t(H) - y); }},
    };
    // Linear gradients run along an axis in both directions, and the circles cover both shapes
    // with slanted radii.
    struct Grad {
        double x0, y0, x1, y1;
        uint8_t shape;
    } const grads[] = {
        {100, 50, 356, 50, 0},   {300, 400, 300, 272, 0}, {500, 90, 436, 90, 0},
        {200, 200, 290, 170, 1}, {321, 17, 100, 401, 2},
    };
    // A fixed seed gives the same sample points on every run, so a failure can be repeated.
    std::mt19937 gen(3);
    for (const Case& c : cases)
        for (const Grad& g : grads)
            for (uint8_t wrap = 0; wrap < 3; ++wrap) {
                CFiller before, after;
                before.AddGradient(g.x0, g.y0, kRed, g.x1, g.y1, 0x8000FF00, g.shape, wrap, 0);
                after.Assign(before);
                c.move(after);
                // The move changes the end points only; setting the transform afterwards brings
                // the derived mapping in line with them.
                after.SetTransform(0, 0, 1.0);
                for (int i = 0; i < 300; ++i) {
                    const int32_t x = int32_t(gen() % 640), y = int32_t(gen() % 480);
                    const auto [x2, y2] = c.where(x, y);
                    const int t0 = T(before, x, y), t1 = T(after, x2, y2);
                    int d = std::abs(t0 - t1);
                    // Repeating parameters lie on a circle, so 255 and 0 are one step apart:
                    // min(255, 256 - 255) = 1. Clamped and mirrored ones have no such jump.
                    if (wrap == TFillerGradient::kRepeat) d = std::min(d, 256 - d);
                    ASSERT_LE(d, g.shape == 0 ? 1 : 0) << c.name << " shape " << int(g.shape) << " wrap "
                                                       << int(wrap) << " at " << x << "," << y;
                    // A linear parameter may be off by one, which can alter the colour, so exact
                    // colours are compared for circles alone.
                    if (g.shape != 0) {
                        ASSERT_EQ(after.GetColorAt(x2, y2), before.GetColorAt(x, y));
                    }
                }
            }
}

TEST(Filler, ListOperations) {
    CFiller f;
    // A list holds at most 32 fills; the next one is refused with null by both ways of adding, and
    // the count stays as it was.
    for (int i = 0; i < 32; ++i) ASSERT_NE(f.AddGradient(0, 0, kBlack, 10, 0, kWhite, 0, 0, 0), nullptr);
    EXPECT_EQ(f.AddGradient(0, 0, kBlack, 10, 0, kWhite, 0, 0, 0), nullptr);
    int32_t index = -1;
    EXPECT_EQ(f.AddFill(&index), nullptr);
    EXPECT_EQ(f.fills.count, 32);

    CFiller g;
    EXPECT_NE(g.AddFill(&index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(g.GetColorAt(3, 4), kWhite);  // a fill of no kind draws nothing

    CFillerInfo* s = f.fills.items[5];
    s->gradient.pointA = {10, 10};
    s->gradient.pointB = {20, 30};
    s->Scale(2, 1);
    EXPECT_EQ(s->gradient.pointA.x, 20);
    EXPECT_EQ(s->gradient.pointA.y, 10);
    EXPECT_EQ(s->gradient.pointB.x, 40);
    EXPECT_EQ(s->gradient.pointB.y, 30);

    // Assign copies the base colour and the fills, not the placement.
    f.baseColor = 0xFF123456;
    f.SetTransform(5, 6, 2.0);
    CFiller copy;
    // The target starts with a fill and colour of its own, so a count of 32 afterwards shows that
    // Assign replaces the list instead of appending to it.
    copy.AddGradient(1, 1, kRed, 2, 2, kRed, 1, 0, 0);
    copy.Assign(f);
    EXPECT_EQ(copy.baseColor, 0xFF123456u);
    EXPECT_EQ(copy.fills.count, 32);
    EXPECT_EQ(copy.originX, 0);
    EXPECT_EQ(copy.scale, 1.0);
    EXPECT_EQ(copy.fills.items[5]->gradient.pointB.x, 40);
    // The output-space point is derived data and must travel with the copy.
    EXPECT_EQ(copy.fills.items[0]->gradient.outB.x, f.fills.items[0]->gradient.outB.x);

    // Rows and rectangles take the colour of each pixel; a rectangle off the image fails.
    CFiller ramp;
    ramp.AddGradient(0, 0, kBlack, 8, 0, kWhite, 0, 0, 0);
    CImage32 image(6, 3);
    image.Fill(0);
    // Asks for columns 4 to 13 and rows -1 to 0. Clipping to the 6 by 3 image leaves columns 4 and
    // 5 of row 0, so column 3 and row 1 keep their zeros.
    EXPECT_TRUE(ramp.FillImageRect(&image, 4, -1, 10, 2));
    EXPECT_EQ(image.GetPixel(3, 0), 0u);
    EXPECT_EQ(image.GetPixel(4, 0), ramp.GetColorAt(4, 0));
    EXPECT_EQ(image.GetPixel(5, 0), ramp.GetColorAt(5, 0));
    EXPECT_EQ(image.GetPixel(5, 1), 0u);
    // Column 6 is one past the last, so nothing remains after clipping.
    EXPECT_FALSE(ramp.FillImageRect(&image, 6, 0, 3, 3));
    ramp.FillImage(&image);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(image.GetPixel(x, y), ramp.GetColorAt(x, y));
}

TEST(Filler, MipLevelChoice) {
    // The limits are exclusive: 0.3 is above 0.25 and takes level 1 with 0.3 / 0.5 = 0.6 left,
    // while 0.25 itself moves on to level 2 with nothing left to scale. 0.005 is above 1/256 and
    // gives 0.005 * 128 = 0.64 at level 7.
    struct {
        double scale;
        int level;
        double rest;
    } const cases[] = {{2.0, 0, 2.0},  {0.6, 0, 0.6},    {0.5, 1, 1.0},      {0.3, 1, 0.6},
                       {0.25, 2, 1.0}, {0.005, 7, 0.64}, {1.0 / 256, -1, 0}, {0.0, -1, 0}};
    for (const auto& c : cases) {
        double levelScale = -1, rest = -1;
        EXPECT_EQ(ChooseMipLevel(c.scale, &levelScale, &rest), c.level) << c.scale;
        if (c.level >= 0) {
            EXPECT_DOUBLE_EQ(levelScale, 1.0 / (1 << c.level));
            EXPECT_DOUBLE_EQ(rest, c.rest);
        } else {
            // Without a level the outputs must keep the caller's values.
            EXPECT_EQ(rest, -1);
        }
    }
}

// Texture fills exist only as copies; this builds one by hand the way a copy arrives.
TEST(Filler, TextureFillsRepeatTheirLevelAndCopyWithoutTheChosenLevel) {
    CFiller f;
    f.baseColor = kWhite;
    CFillerInfo* info = f.AddFill(nullptr);
    info->kind = CFillerInfo::kTexture;
    info->texture.opacity = 255;
    info->texture.texture.Resize(4, 2);
    const uint32_t pix[8] = {kRed, kBlack, 0xFF0000FF, 0xFF00FF00, kBlack, kRed, 0xFF00FF00, 0xFF0000FF};
    for (int i = 0; i < 8; ++i) info->texture.texture.SetPixel(i % 4, i / 4, pix[i]);
    // The reduced levels are built from the pixels, so this must come after they are written.
    info->texture.RebuildPyramid();

    f.SetTransform(10, 20, 1.0);
    EXPECT_FALSE(info->texture.filtered);
    // C++ remainders keep the sign of the dividend, hence the second modulo: x = -1 gives (-1 + 4)
    // % 4 = 3, the last column of the previous repeat.
    for (int32_t y = -5; y < 5; ++y)
        for (int32_t x = -9; x < 9; ++x)
            EXPECT_EQ(f.GetColorAt(10 + x, 20 + y), pix[((y % 2 + 2) % 2) * 4 + (x % 4 + 4) % 4])
                << x << "," << y;

    f.SetTransform(0, 0, 0.75);  // level 0, filtered
    EXPECT_TRUE(info->texture.filtered);
    // 65536 / 0.75 = 87381.33, truncated.
    EXPECT_EQ(info->texture.stepX, 87381);
    EXPECT_EQ(f.GetColorAt(0, 0), kRed);  // the first sample sits on a pixel
    f.SetTransform(0, 0, 1.0 / 256);      // no level: the texture shows nothing
    EXPECT_EQ(f.GetColorAt(0, 0), kWhite);

    CFiller copy;
    copy.Assign(f);
    const CFillerTextureInfo& t = copy.fills.items[0]->texture;
    EXPECT_EQ(t.level, nullptr);
    EXPECT_EQ(t.texture.GetPixel(1, 1), kRed);
    // Level 0 must be the copy's own texture, not the one of the source.
    EXPECT_EQ(t.pyramid.levels[0], &t.texture);
    EXPECT_EQ(t.pyramid.levels[1]->width, 2);
    // Scale 0.5 fits level 1 exactly, so no filtering takes place and the output pixel is the
    // level's pixel.
    copy.SetTransform(0, 0, 0.5);
    EXPECT_EQ(copy.GetColorAt(0, 0), t.pyramid.levels[1]->GetPixel(0, 0));
}

TEST(Filler, BilinearWrapSample) {
    CImage32 image(2, 2);
    image.Fill(0);
    image.SetPixel(0, 0, kWhite);
    // On a pixel the sample is that pixel.
    EXPECT_EQ(SampleBilinearWrap(image, 0, 0), kWhite);
    // Halfway between the white pixel and its wrapped neighbours.
    const uint32_t s = SampleBilinearWrap(image, -32768, -32768);
    EXPECT_EQ(s & 0x00FFFFFF, 0x00FFFFFFu);
    EXPECT_EQ(s >> 24, 65u);  // w11 = 255 - 63 - 63 - 64
    EXPECT_EQ(SampleBilinearWrap(image, 65536, 65536), 0u);
    CImage32 clear(3, 3);
    clear.Fill(0);
    EXPECT_EQ(SampleBilinearWrap(clear, 12345, -999999), 0u);
}

}  // namespace
}  // namespace tavu
