/*
 * Checks the pixel writers against the blend functions called directly. The first test pairs each
 * 32-bit writer with a rule, runs both on the same random input and compares the whole image. The
 * others pin exact results for chosen pixels and check the 8-bit writer against arithmetic done in
 * the test. ScopedBlendLevel sets the level for one pass of the first test and restores it when
 * the pass ends.
 */
#include "image/plot_pixel.h"

#include <gtest/gtest.h>

#include "image/pixel_test_util.h"

using namespace tavu;
using testing_util::PixelRandom;
using testing_util::ScopedBlendLevel;

namespace {

using Writer32 = void (*)(CImage32*, int32_t, int32_t, uint32_t, uint8_t);
using Blend32 = void (*)(uint32_t&, uint32_t, uint8_t);

// The plain rule of the transparent-aware writer, written out branch by branch.
void OnTransparentRule(uint32_t& d, uint32_t c, uint8_t a) {
    if ((d >> 24) == 0) {
        d = c;
        // At opacity 255 the factor would be 256 / 256, so the plain copy above agrees with this
        // formula.
        if (a != 255) d = (c & 0xFFFFFF) | (((c >> 24) * (a + 1u)) >> 8) << 24;
    } else if ((c >> 24) == 255 && a == 255) {
        d = c;
    } else if ((d >> 24) == 255) {
        BlendPixelAlpha(d, c, a);
    } else {
        BlendPixelOver(d, c, a);
    }
}

void ProtectAlphaRule(uint32_t& d, uint32_t c, uint8_t a) {
    if ((d >> 24) != 0) BlendPixelNormal(d, c, a);
}

}  // namespace

// Every writer changes exactly the one pixel by its rule, at both processor levels (the alpha and
// add blends compute differently there), and nothing at positions outside the image.
TEST(PlotPixel32, EachWriterFollowsItsRule) {
    struct Case {
        const char* name;
        Writer32 writer;
        Blend32 rule;
    } cases[] = {
        {"Normal", PlotPixelNormal32, BlendPixelNormal},
        {"Lerp", PlotPixelLerp32, LerpPixelRgb},
        {"Alpha", PlotPixelAlpha32, BlendPixelAlpha},
        {"Add", PlotPixelAdd32, BlendPixelAdd},
        {"OnTransparent", PlotPixelOnTransparent32, OnTransparentRule},
        {"ProtectAlpha", PlotPixelProtectAlpha32, ProtectAlphaRule},
    };
    for (int level : {0, 3}) {
        ScopedBlendLevel scoped(level);
        for (const Case& c : cases) {
            // Seeding anew for each case gives every writer, at both levels, the same 400 images,
            // colours and opacities.
            PixelRandom rnd(17);
            for (int i = 0; i < 400; ++i) {
                CImage32 img(3, 2), before(3, 2);
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 3; ++x) img.SetPixel(x, y, rnd.Pixel());
                before = img;
                const uint32_t colour = rnd.Pixel();
                const uint8_t a = rnd.Byte();
                c.writer(&img, 1, 1, colour, a);
                // These calls come before the comparison, so a stray write shows up in it. With
                // rows of three pixels, (3, 0) has the same index as (0, 1), which a test of the
                // index alone would let through.
                for (auto [ox, oy] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {INT32_MIN, 0}})
                    c.writer(&img, ox, oy, colour, a);
                // The rule works on a copy of the old pixel, since the writer has already changed
                // the image.
                uint32_t want = before.GetPixel(1, 1);
                c.rule(want, colour, a);
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 3; ++x) {
                        uint32_t expect = (x == 1 && y == 1) ? want : before.GetPixel(x, y);
                        ASSERT_EQ(img.GetPixel(x, y), expect)
                            << c.name << " level " << level << " colour " << std::hex << colour << " dst "
                            << before.GetPixel(1, 1) << std::dec << " opacity " << int(a);
                    }
            }
        }
    }
}

TEST(PlotPixel32, WorkedExamples) {
    CImage32 img(1, 1);
    img.SetPixel(0, 0, 0x00000000);
    PlotPixelOnTransparent32(&img, 0, 0, 0xff336699, 128);
    EXPECT_EQ(img.GetPixel(0, 0), 0x80336699u);  // alpha (255 * 129) >> 8
    img.SetPixel(0, 0, 0x00123456);
    PlotPixelOnTransparent32(&img, 0, 0, 0x80336699, 255);
    EXPECT_EQ(img.GetPixel(0, 0), 0x80336699u);  // stored whole at full opacity
    // The destination is partly transparent, yet an opaque colour at full opacity is stored as it
    // is, because that branch is tried before compositing.
    img.SetPixel(0, 0, 0x40ffffff);
    PlotPixelOnTransparent32(&img, 0, 0, 0xff000000, 255);
    EXPECT_EQ(img.GetPixel(0, 0), 0xff000000u);

    // Even an opaque colour at full opacity must leave the colour bits under zero alpha untouched.
    for (uint32_t colour : {0xff000000u, 0x00ffffffu, 0xffffffffu}) {
        img.SetPixel(0, 0, 0x00abcdef);
        PlotPixelProtectAlpha32(&img, 0, 0, colour, 255);
        EXPECT_EQ(img.GetPixel(0, 0), 0x00abcdefu);
    }
}

TEST(PlotPixel8, BlendsTheValue) {
    PixelRandom rnd(5);
    CImage8 img(2, 2);
    for (int i = 0; i < 300; ++i) {
        const uint8_t old = rnd.Byte(), v = rnd.Byte(), a = rnd.Byte();
        img.Fill(old);
        PlotPixelNormal8(&img, 1, 0, v, a);
        PlotPixelNormal8(&img, 2, 0, v, a);
        PlotPixelNormal8(&img, -1, 1, v, a);
        // For example, old 100, value 200 and opacity 128 give (25600 + 12700) / 255 = 150,
        // rounded down.
        const int want = a == 0 ? old : a == 255 ? v : (v * a + (255 - a) * old) / 255;
        ASSERT_EQ(img.GetPixel(1, 0), want) << int(old) << " " << int(v) << " " << int(a);
        EXPECT_EQ(img.GetPixel(0, 0), old);
        EXPECT_EQ(img.GetPixel(1, 1), old);
    }
}
