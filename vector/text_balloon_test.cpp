// The text settings of a text object: defaults, copies and the conversion of sizes to pixels with
// its bounds.
#include "vector/text_balloon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavu {
namespace {

TEST(TextBalloon, DefaultsAndAssignCopyEverySettingAndTheLines) {
    CTextBalloon a;
    EXPECT_EQ(a.cs, 10.0);
    EXPECT_EQ(a.textColor, 0xff000000u);
    EXPECT_EQ(a.backColor, 0xffffffffu);
    EXPECT_EQ(a.edgeColor, 0xffffffffu);
    EXPECT_TRUE(a.lines.empty());

    a.SetFont("IPAGothic", 128);
    // The size and the three colours set here differ from the defaults checked above, so a copy
    // that skipped one of them would fail below.
    a.bold = a.italic = a.strike = a.under = a.column = a.unitPixel = true;
    a.cs = 24;
    a.cm = 1.5;
    a.lm = -2;
    a.align = 2;
    a.textColor = 0xff112233u;
    a.backColor = 0xff445566u;
    a.edgeColor = 0xff778899u;
    a.edgePixel = 3;
    a.rotRad = 0.25;
    a.AddLine("one");
    a.AddLine("");

    CTextBalloon b;
    // This line must be gone after Assign: the lines are replaced, not appended to, so b ends with
    // two and not three.
    b.AddLine("stale");
    b.Assign(a);
    EXPECT_EQ(b.font, "IPAGothic");
    EXPECT_EQ(b.charSet, 128);
    EXPECT_TRUE(b.bold && b.italic && b.strike && b.under && b.column && b.unitPixel);
    EXPECT_EQ(b.cs, 24);
    EXPECT_EQ(b.cm, 1.5);
    EXPECT_EQ(b.lm, -2);
    EXPECT_EQ(b.align, 2);
    EXPECT_EQ(b.textColor, 0xff112233u);
    EXPECT_EQ(b.backColor, 0xff445566u);
    EXPECT_EQ(b.edgeColor, 0xff778899u);
    EXPECT_EQ(b.edgePixel, 3);
    EXPECT_EQ(b.rotRad, 0.25);
    EXPECT_EQ(b.lines, (std::vector<std::string>{"one", ""}));

    // Assigning to itself must keep both lines; clearing the target before copying would leave
    // none.
    b.Assign(b);
    EXPECT_EQ(b.lines.size(), 2u);
    // A null face name is taken as an empty one.
    b.SetFont(nullptr, 0);
    EXPECT_EQ(b.font, "");
}

TEST(TextBalloon, PixelSizesAreHeldWithin512PixelsInEitherUnit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool unitPixel;
        double value;
        int dpi;
        double pixels;
    };
    // Points become value * dpi / 72 pixels: 12 at 600 dpi gives 100, while 400 gives about 3333
    // and is held at 512. The sign survives, since spacing may be negative, and fractions are
    // kept. NaN must give 0, which a plain clamp would let through, and infinity ends at the
    // bound.
    for (const Case c : {Case{false, 12, 600, 100}, Case{false, 400, 600, 512}, Case{false, 36, 72, 36},
                         Case{false, -400, 600, -512}, Case{true, 700, 600, 512},
                         Case{true, 100.5, 600, 100.5}, Case{true, -1e9, 600, -512}, Case{true, nan, 600, 0},
                         Case{true, std::numeric_limits<double>::infinity(), 600, 512}}) {
        CTextBalloon t;
        t.unitPixel = c.unitPixel;
        EXPECT_DOUBLE_EQ(t.GetPixelSize(c.value, c.dpi), c.pixels)
            << c.value << (c.unitPixel ? " px" : " pt");
    }
}

}  // namespace
}  // namespace tavu
