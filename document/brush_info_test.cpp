/*
 * Checks the brush definition and its helpers through plain values, with no document or window
 * involved. Each test builds its own objects, so the tests share no state and can run in any
 * order. Within a test the order of calls matters, because later expectations build on the type,
 * options or paint left by earlier steps.
 */
#include "document/brush_info.h"

#include <gtest/gtest.h>

#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

TEST(BrushInfo, NewBrushIsAPenWithFreshSlots) {
    CBrushInfo b;
    EXPECT_EQ(b.type, 0);
    EXPECT_EQ(b.options.count, 0);
    EXPECT_EQ(b.name, "NONAME");
    EXPECT_EQ(b.size, 10.0);
    EXPECT_EQ(b.R, 10.0);
    EXPECT_EQ(b.alpha, 1.0);
    EXPECT_EQ(b.minR, 0.0);
    EXPECT_TRUE(b.pressWidth);
    EXPECT_FALSE(b.pressTrans);
    EXPECT_EQ(b.control, 1.0);
    EXPECT_FALSE(b.softEdge);
    EXPECT_EQ(b.dotSize, 1);
    EXPECT_TRUE(b.programFile.empty());
    EXPECT_TRUE(b.bitmapFile.empty());
    // All ten slots hold defaults even though the count is 0, so a slot can be read before a type
    // setter fills it.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b.options.names[i], "name");
        EXPECT_EQ(b.options.hints[i], "hint");
        EXPECT_EQ(b.options.values[i], 50);
        EXPECT_EQ(b.options.minima[i], 0);
        EXPECT_EQ(b.options.maxima[i], 100);
    }
}

TEST(BrushInfo, SizeAndMinimumWidthAreClampedByType) {
    CBrushInfo b;
    b.SetSize(0.5);
    EXPECT_EQ(b.size, 1.0);
    b.SetSize(800);
    EXPECT_EQ(b.size, 500.0);
    b.SetMinR(-1);
    EXPECT_EQ(b.minR, 0.0);
    b.SetMinR(2);
    EXPECT_EQ(b.minR, 1.0);

    CBrushInfo round;
    // Written directly to bypass the clamping setters, so the type change itself has to raise 10
    // to 20 and 0.3 to 0.6.
    round.size = 10;
    round.minR = 0.3;
    round.SetTypeRound();
    EXPECT_EQ(round.size, 20.0);
    EXPECT_EQ(round.minR, 0.6);
    round.SetSize(10);
    EXPECT_EQ(round.size, 20.0);
    round.SetMinR(-1);
    EXPECT_EQ(round.minR, 0.6);
}

TEST(BrushInfo, TypeSettersKeepUserValuesAndEarlierSlots) {
    CBrushInfo b;
    b.SetTypeWatercolor();
    EXPECT_EQ(b.options.count, 2);
    EXPECT_EQ(b.options.names[0], Utf8ToSjis("周辺影響"));
    b.options.values[0] = 7;
    // The type is already set, so this call returns early and the 7 survives instead of going back
    // to the default.
    b.SetTypeWatercolor();
    EXPECT_EQ(b.options.values[0], 7);

    CBrushInfo e;
    e.SetTypeEdge();
    // Both types use slot 0, so the blur's caption, value and bounds must replace the edge's.
    e.SetTypeBlur();
    EXPECT_EQ(e.type, 5);
    EXPECT_EQ(e.options.count, 1);
    EXPECT_EQ(e.options.names[0], Utf8ToSjis("ぼかし量"));
    EXPECT_EQ(e.options.values[0], 40);
    EXPECT_EQ(e.options.minima[0], 5);
    EXPECT_EQ(e.options.maxima[0], 80);
}

TEST(BrushInfo, WidthAndPressure) {
    CBrushInfo b;
    b.size = 20;
    b.minR = 0.25;
    b.control = 2;
    // The curve gives 0.5 squared = 0.25, and the width is 20 * (0.25 + 0.75 * 0.25) = 8.75.
    EXPECT_DOUBLE_EQ(b.WidthAtPressure(b.PressureCurve(0.5)), 8.75);
    EXPECT_DOUBLE_EQ(b.WidthAtPressure(0), 5.0);
    b.pressWidth = false;
    EXPECT_DOUBLE_EQ(b.WidthAtPressure(0), 20.0);
    b.alpha = 0.999;
    EXPECT_FALSE(b.IsOpaque());
    b.alpha = 1.0;
    EXPECT_TRUE(b.IsOpaque());
}

TEST(BrushInfo, CopiesLeaveTheMixerAlone) {
    CBrushInfo a;
    a.SetTypeEdge();
    a.name = "a";
    a.mixer.r = 12;
    CBrushInfo b;
    b.mixer.r = 99;
    b = a;
    EXPECT_EQ(b.type, 4);
    EXPECT_EQ(b.name, "a");
    EXPECT_EQ(b.options.minima[0], 5);
    EXPECT_EQ(b.mixer.r, 99);
    CBrushInfo& same = b;  // assigning a brush to itself keeps it
    b = same;
    EXPECT_EQ(b.name, "a");
}

TEST(BrushProperty, ResetSlotOutsideAndClamping) {
    CBrushProperty p;
    p.values[9] = 3;
    p.ResetSlot(10);
    p.ResetSlot(-1);
    EXPECT_EQ(p.values[9], 3);
    p.values[0] = -5;
    p.values[1] = 500;
    // With crossed bounds the default 50 is first raised to 80, then lowered to 20.
    p.minima[2] = 80;
    p.maxima[2] = 20;
    p.ClampValues();
    EXPECT_EQ(p.values[0], 0);
    EXPECT_EQ(p.values[1], 100);
    EXPECT_EQ(p.values[2], 20);
}

TEST(ColorMixer, PickUpAndRefill) {
    TColorMixer m;
    // Halfway from red to opaque blue: red falls from 255 to 127.5 and blue rises from 0 to 127.5.
    m.Begin(0xFF0000FFu, 0xFFFF0000u, 0.5);
    EXPECT_DOUBLE_EQ(m.r, 127.5);
    EXPECT_DOUBLE_EQ(m.b, 127.5);
    // Transparent samples move the paint only through the refill.
    m.PickUp(0, 0, 0, 0, 1.0, 0.5);
    EXPECT_DOUBLE_EQ(m.r, 191.25);
    EXPECT_DOUBLE_EQ(m.b, 63.75);
    // Channels are truncated, not rounded: 191.25 gives BF and 63.75 gives 3F.
    EXPECT_EQ(m.Color32(), 0xFFBF003Fu);

    m.PickUp(0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(m.g, 255.0);

    TColorMixer g;
    // The sample's alpha byte is 0, yet its level 100 counts: 255 + (100 - 255) * 0.5 = 177.5.
    g.Begin8(100u << 16, 0xFF000000u, 0.5);
    EXPECT_EQ((g.base >> 16) & 0xFF, 255u);
    EXPECT_DOUBLE_EQ(g.r, 177.5);
    // Unlike the 32-bit form, zero samples pull the paint down here: 177.5 halves to 88.75, read
    // as 88.
    g.PickUp8(0, 0, 0, 0, 0.5, 0.0);
    EXPECT_EQ(g.Value8(), 88);
}

TEST(BrushColours, DensityAndDarkness) {
    EXPECT_EQ(ColorToDensity8(0xFF000000u), 255);
    EXPECT_EQ(ColorToDensity8(0xFFFFFFFFu), 0);
    EXPECT_EQ(ColorToDensity8(0xFF808080u), 127);
    // Grey 127 and 128 sit on either side of the threshold.
    EXPECT_TRUE(ColorIsDark(0xFF7F7F7Fu));
    EXPECT_FALSE(ColorIsDark(0xFF808080u));
}

}  // namespace
}  // namespace tavu
