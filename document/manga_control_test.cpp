/*
 * Checks the paint state, the document busy flag, and the saving and loading of the tool options
 * through a CConfigFile filled in memory. The colour test takes one object through set, swap and
 * reset, so each step starts from the colours the step before left. The option tests measure
 * against the defaults of a freshly constructed CMangaControl. One saves a changed object and
 * loads it into a new one; the other gives the loader unsuitable values and expects the defaults
 * to survive.
 */
#include "document/manga_control.h"

#include <gtest/gtest.h>

#include "document/control_options.h"
#include "document/document_busy.h"

namespace tavu {
namespace {

TEST(MangaControl, NewPaintStateUsesItsOwnDefaultBrush) {
    CMangaControl c;
    EXPECT_EQ(c.GetBrushInfo(), &c.brushes[0]);
    EXPECT_EQ(c.stroke.GetBrushInfo(), &c.brushes[0]);
    EXPECT_EQ(c.brushes[0].name, "NONAME");
    EXPECT_EQ(c.brushes[1].minR, 0.0);
    EXPECT_EQ(c.brushes[2].size, 30.0);
    EXPECT_EQ(c.GetForeColor(), 0xff000000u);
    EXPECT_EQ(c.GetBackColor(), 0xffffffffu);

    // Choosing a brush replaces only the brushInfo pointer; the stroke stays bound to brushes[0].
    CBrushInfo chosen;
    c.SetBrushInfo(&chosen);
    EXPECT_EQ(c.GetBrushInfo(), &chosen);
    EXPECT_EQ(c.stroke.GetBrushInfo(), &c.brushes[0]);
}

TEST(MangaControl, ColoursAndDensities) {
    CMangaControl c;
    // The colour goes in with alpha 0 and must come back with alpha 0xff.
    c.SetForeColor(0x00123456);
    EXPECT_EQ(c.GetForeColor(), 0xff123456u);
    c.SwapColors();
    EXPECT_EQ(c.GetForeColor(), 0xffffffffu);
    EXPECT_EQ(c.GetBackColor(), 0xff123456u);
    // A second swap restores both colours, which fails if a swap overwrites one of them.
    c.SwapColors();
    EXPECT_EQ(c.GetForeColor(), 0xff123456u);
    EXPECT_EQ(c.GetBackColor(), 0xffffffffu);
    c.ResetColors();
    EXPECT_EQ(c.GetForeColor(), 0xff000000u);
    EXPECT_EQ(c.GetBackColor(), 0xffffffffu);

    // Density is 255 minus the truncated mean of the channels. 0x808080 gives 255 - 384 / 3 = 127,
    // just below the bit's threshold of 128, and 0x7f7f7f gives 255 - 381 / 3 = 128, exactly on
    // it. Alpha takes no part: 0x00ff0000 gives 255 - 85 = 170.
    struct {
        uint32_t color;
        uint8_t density, bit;
    } const cases[] = {
        {0xffffffff, 0, 0},   {0xff000000, 255, 1}, {0xff808080, 127, 0},
        {0xff7f7f7f, 128, 1}, {0x00ff0000, 170, 1}, {0xff00ffff, 85, 0},
    };
    for (const auto& k : cases) {
        c.SetForeColor(k.color);
        EXPECT_EQ(c.GetForeDensity(), k.density) << std::hex << k.color;
        EXPECT_EQ(c.GetForeBit(), k.bit) << std::hex << k.color;
    }
    // The loop's last foreground, 0xff00ffff, moves to the background and keeps its density of 85.
    c.SwapColors();
    EXPECT_EQ(c.GetBackDensity(), 85);
}

TEST(MangaControl, BusyFlag) {
    EXPECT_FALSE(IsDocumentBusy());
    SetDocumentBusy(true);
    EXPECT_TRUE(IsDocumentBusy());
    // The flag belongs to no object, so it has to be lowered here or it would stay raised for
    // tests that run later in the same process.
    SetDocumentBusy(false);
    EXPECT_FALSE(IsDocumentBusy());
}

TEST(ControlOptions, KeptOptionsRoundTripAndOthersStay) {
    CMangaControl a;
    a.FillAA = true;
    a.FillBucketThreshold = 16;
    a.SelectWandExtend = 32;
    a.GradType = 2;
    a.GradFill = 0;
    a.BrushBezier = 0;
    a.BrushStamp = 1;
    // Saved as a whole number: 15.9 is stored as 15 and loaded as 15.0.
    a.FillWidth = 15.9;
    a.SpoitIgnoreColor = false;
    a.brushes[1].size = 42.5;
    a.brushes[1].minR = 0.25;
    a.brushes[1].alpha = 0.5;
    a.brushes[1].pressTrans = true;
    // Not kept.
    a.FillAlpha = 7;
    a.BrushPress = false;
    a.FillRoundRate = 0.3;
    a.TabletMouse = true;

    CConfigFile config;
    SaveControlOptions(&config, a);
    const CConfigValue* v = nullptr;
    ASSERT_TRUE(config.GetValue("ControlWindow", "FillWidth", v));
    EXPECT_EQ(v->type, kConfigTypeNum);
    EXPECT_EQ(v->numValue, 15);
    // An int32_t in the class, but written as a boolean because it only means on or off.
    ASSERT_TRUE(config.GetValue("ControlWindow", "BrushBezier", v));
    EXPECT_EQ(v->type, kConfigTypeBool);
    ASSERT_TRUE(config.GetValue("ControlWindow", "EraserAlpha", v));
    EXPECT_EQ(v->type, kConfigTypeReal);
    EXPECT_FALSE(config.GetValue("ControlWindow", "FillAlpha", v));
    EXPECT_FALSE(config.GetValue("ControlWindow", "TabletMouse", v));
    // Pins the number of saved options, so adding or dropping one has to be reflected here.
    EXPECT_EQ(config.Sections()[0].size(), 35u);

    CMangaControl b;
    LoadControlOptions(config, &b);
    EXPECT_TRUE(b.FillAA);
    EXPECT_EQ(b.FillBucketThreshold, 16);
    EXPECT_EQ(b.SelectWandExtend, 32);
    EXPECT_EQ(b.GradType, 2);
    EXPECT_EQ(b.GradFill, 0);
    EXPECT_EQ(b.BrushBezier, 0);
    EXPECT_EQ(b.BrushStamp, 1);
    EXPECT_EQ(b.FillWidth, 15.0);
    EXPECT_FALSE(b.SpoitIgnoreColor);
    EXPECT_EQ(b.brushes[1].size, 42.5);
    // Only size was set on the source brush, yet loading gives R the same value.
    EXPECT_EQ(b.brushes[1].R, 42.5);
    EXPECT_EQ(b.brushes[1].minR, 0.25);
    EXPECT_EQ(b.brushes[1].alpha, 0.5);
    EXPECT_TRUE(b.brushes[1].pressTrans);
    EXPECT_EQ(b.brushes[0].size, 10.0);
    // These were changed in the saved object, so finding the defaults here shows that they did not
    // travel through the settings.
    EXPECT_EQ(b.FillAlpha, 255);
    EXPECT_TRUE(b.BrushPress);
    EXPECT_EQ(b.FillRoundRate, 1.0);
    EXPECT_FALSE(b.TabletMouse);
}

// Settings files are edited by hand: a value of another type or outside what the tool options
// window accepts is skipped and the option keeps its value.
TEST(ControlOptions, BadValuesAreSkipped) {
    CConfigFile config;
    config.SetStr("ControlWindow", "FillAA", "yes");
    config.SetNum("ControlWindow", "FillBucketThreshold", 0);
    // One above 32, which the round trip test loads successfully.
    config.SetNum("ControlWindow", "SelectWandExtend", 33);
    // Too large for the uint8_t option; a plain cast would turn it into 44.
    config.SetNum("ControlWindow", "GradWrap", 300);
    config.SetNum("ControlWindow", "BrushDot", -1);
    // The wrong type is enough for a skip, even though 3.0 is a whole number.
    config.SetReal("ControlWindow", "BrushBuffer", 3.0);
    config.SetNum("ControlWindow", "FillWidth", 0);
    config.SetReal("ControlWindow", "EraserR", 1e9);
    config.SetReal("ControlWindow", "EraserMinR", -0.5);
    config.SetNum("ControlWindow", "EraserAlpha", 1);
    // A valid entry among the bad ones: it must still be loaded, so a bad value costs only its own
    // option.
    config.SetNum("ControlWindow", "SelectRangeThreshold", 255);
    CMangaControl c;
    LoadControlOptions(config, &c);
    EXPECT_FALSE(c.FillAA);
    EXPECT_EQ(c.FillBucketThreshold, 1);
    EXPECT_EQ(c.SelectWandExtend, 0);
    EXPECT_EQ(c.GradWrap, 0);
    EXPECT_EQ(c.BrushDot, 1);
    EXPECT_EQ(c.BrushBuffer, 0);
    EXPECT_EQ(c.FillWidth, 10.0);
    EXPECT_EQ(c.brushes[1].size, 10.0);
    EXPECT_EQ(c.brushes[1].minR, 0.0);
    EXPECT_EQ(c.brushes[1].alpha, 1.0);
    EXPECT_EQ(c.SelectRangeThreshold, 255);
}

}  // namespace
}  // namespace tavu
