// The controller's key record and key modes, its view entries and shared helpers.
#include "input/manga_event.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/event_flags.h"
#include "input/input_test_util.h"
#include "platform/input_key_state.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

using testing_util::kShift, testing_util::kCtrl, testing_util::kAlt, testing_util::kSpace,
    testing_util::kNonConvert, testing_util::kA;

// The keyboard state set through SetVirtualKeyDown and the record fed by KeyDown and KeyUp are
// separate, and the test drives them apart on purpose.
TEST(MangaEvent, KeysAreRecordedOnceAndForgottenWhenNoWatchedKeyIsDown) {
    CMangaEvent ev;
    EXPECT_TRUE(ev.KeySequence().NoKeyHeld());
    platform::SetVirtualKeyDown(0x20, true);
    ev.KeyDown(nullptr, 0x20);
    ev.KeyDown(nullptr, 0x20);  // auto-repeat
    // Two KeyDown calls for the same key leave one entry.
    EXPECT_EQ(ev.KeySequence().Position(), 1);
    EXPECT_TRUE(ev.KeyState().IsSpaceHeld());

    // Ctrl released while Space is still down: the record keeps Space.
    platform::SetVirtualKeyDown(0x11, true);
    ev.KeyDown(nullptr, 0x11);
    EXPECT_TRUE(ev.KeyState().IsSpaceCtrlHeld());
    // The keyboard is changed before KeyUp is sent, because the release compares the record with
    // the keys that are really down.
    platform::SetVirtualKeyDown(0x11, false);
    ev.KeyUp(nullptr, 0x11);
    EXPECT_TRUE(ev.KeyState().IsSpaceHeld());

    // A key that went down elsewhere (A here) was never recorded; once Space is up on the keyboard
    // the release empties the record.
    ev.KeyDown(nullptr, 0x41);
    platform::SetVirtualKeyDown(0x20, false);
    ev.KeyUp(nullptr, 0x20);
    EXPECT_TRUE(ev.KeySequence().NoKeyHeld());

    // Shift enters the record but is not down on the keyboard, so ResyncKeys has to drop it.
    ev.KeyDown(nullptr, 0x10);
    ev.ResyncKeys();
    EXPECT_TRUE(ev.KeyState().IsShiftCtrlChordOrNone());
    EXPECT_TRUE(ev.KeySequence().NoKeyHeld());
    platform::ClearKeyStates();
}

// Each row gives the keys in the order they are pressed, whether the stamp brush is chosen,
// whether the pointer is over the canvas, and the mode expected once the last key is down.
TEST(MangaEvent, KeyModeFollowsTheHeldKeys) {
    struct Case {
        std::vector<uint16_t> keys;
        bool stamp;
        bool overCanvas;
        uint8_t mode;
    } cases[] = {
        {{}, false, true, 0},
        {{kSpace}, false, true, 1},
        {{kSpace, kShift}, false, true, 2},  // Shift with Space rotates, it does not draw lines
        {{kSpace, kAlt}, false, true, 2},
        {{kNonConvert}, false, true, 2},
        {{kCtrl, kAlt}, false, true, 3},
        {{kSpace, kCtrl}, false, true, 6},
        {{kSpace, kCtrl, kAlt}, false, true, 7},
        {{kAlt}, false, true, 8},
        {{kAlt}, true, true, 9},
        {{kShift}, false, true, 10},
        {{kShift}, false, false, 0},
        {{kA}, false, true, 11},
        {{kShift, kCtrl}, false, true, 0},
    };
    for (const Case& c : cases) {
        // A new bench per row keeps the recorded keys of one case out of the next.
        TInputBench b(64, 64, CMangaLayer::kKind32);
        // The stamp brush changes what Alt alone means: mode 9 instead of 8.
        b.tool.brushTool = c.stamp ? 2 : 0;
        b.ev.pointerOverCanvas = c.overCanvas;
        for (uint16_t k : c.keys) b.Press(k);
        EXPECT_EQ(b.ev.keyMode, c.mode) << "keys " << c.keys.size() << " first " << (c.keys.empty() ? 0 : c.keys[0]);
    }

    // Space, then Ctrl: 1 then 6; Space released leaves Ctrl alone: 0.
    TInputBench b(64, 64, CMangaLayer::kKind32);
    b.Press(kSpace);
    EXPECT_EQ(b.ev.keyMode, 1);
    EXPECT_TRUE(b.ev.handScrollEntered);
    b.Press(kCtrl);
    EXPECT_EQ(b.ev.keyMode, 6);
    // The zoom mode takes over from hand scrolling, so the flag that Space had set must be gone.
    EXPECT_FALSE(b.ev.handScrollEntered);
    b.Release(kSpace);
    EXPECT_EQ(b.ev.keyMode, 0);
}

TEST(MangaEvent, ShortcutsActOncePerPressAndNonConvertTapResetsTheTurn) {
    TInputBench b(200, 200, CMangaLayer::kKind32);
    const double zoom = b.view.info->zoom;
    b.Press(kCtrl);
    platform::SetVirtualKeyDown(0x6B, true);  // numeric-pad plus
    // These are the same three flags that MouseUp returns for a zoom click.
    EXPECT_EQ(b.ev.KeyDown(nullptr, 0x6B), uint32_t(kEventBrushSize | kEventNaviRedraw | kEventViewLayout));
    const double zoomed = b.view.info->zoom;
    EXPECT_GT(zoomed, zoom);
    // The repeat must change nothing and report nothing, so both the flags and the zoom are
    // compared exactly.
    EXPECT_EQ(b.ev.KeyDown(nullptr, 0x6B), 0u);  // auto-repeat
    EXPECT_EQ(b.view.info->zoom, zoomed);
    b.Release(0x6B);
    b.Release(kCtrl);

    // Esc empties the point lists outside a guide definition too.
    b.ev.clickPoints.push_back(CMangaEvent::Point(1, 2));
    b.ev.releasePoints.push_back(CMangaEvent::Point(1, 2));
    // Esc reports no flags here although it clears both lists.
    EXPECT_EQ(b.Press(0x1B), 0u);
    EXPECT_TRUE(b.ev.clickPoints.empty());
    EXPECT_TRUE(b.ev.releasePoints.empty());
    b.Release(0x1B);

    // Starts from a turned view, so that the angle of 0 at the end can only come from the tap.
    b.view.info->SetRotation(1.0);
    b.Press(kNonConvert);
    EXPECT_EQ(b.ev.keyMode, 2);
    EXPECT_EQ(b.Release(kNonConvert), uint32_t(kEventNaviRedraw));  // a tap well under 200 ms
    EXPECT_EQ(b.view.info->angle, 0);
}

TEST(MangaEvent, QuickAltTapDoesNotLeaveTheColourPickOn) {
    TInputBench b(64, 64, CMangaLayer::kKind32);
    b.Press(kAlt);
    EXPECT_EQ(b.ev.keyMode, 8);
    // The release went elsewhere: the window never saw it.
    platform::SetVirtualKeyDown(kAlt, false);
    // A colour set by hand makes an unwanted pick visible, since it would be replaced by one from
    // the canvas.
    b.control.SetForeColor(0xff123456);
    b.Click(10, 10);
    // The click has noticed that Alt is up on the keyboard and has left the pick mode without a
    // KeyUp.
    EXPECT_EQ(b.ev.keyMode, 0);
    EXPECT_EQ(b.control.GetForeColor(), 0xff123456u);  // no colour was picked
}

// A step goes to the next multiple in the given direction and does not simply add the step: from
// 100 with a step of 90 it reaches 90 or 180, not 10 or 190. From 0 downwards it wraps round, to
// 270 or 350.
TEST(MangaEvent, RotateViewStepMovesToTheNextMultiple) {
    TInputBench b(100, 100, CMangaLayer::kKind32);
    // Rounding to whole degrees hides the small errors of the conversion from radians.
    auto degrees = [&] { return std::lround(b.view.info->angle * 180 / 3.141592653589793); };
    auto turnTo = [&](double d) { b.view.info->SetRotation(d * 3.141592653589793 / 180); };
    struct {
        double from;
        bool direction;
        int32_t step;
        long expected;
    } cases[] = {
        {0, true, 90, 270}, {0, false, 90, 90}, {100, true, 90, 90}, {100, false, 90, 180},
        {0, true, 10, 350}, {25, true, 10, 20}, {25, false, 10, 30},
        // A step read from broken settings is clamped, never divided by.
        {25, false, 0, 26},
    };
    for (const auto& c : cases) {
        turnTo(c.from);
        EXPECT_EQ(b.ev.RotateViewStep(nullptr, c.direction, c.step), uint32_t(kEventNaviRedraw));
        EXPECT_EQ(degrees(), c.expected) << c.from << " " << c.direction << " " << c.step;
    }
    // Mirrored, the directions swap.
    turnTo(100);
    // The true direction, which went from 100 to 90 above, now goes to 180.
    b.view.info->scaleX = -1;
    b.ev.RotateViewStep(nullptr, true, 90);
    EXPECT_EQ(degrees(), 180);
}

TEST(MangaEvent, HelpersOfShapesAndGuides) {
    // The longer side sets the size and the shorter one keeps its own sign, so (-3, 7) becomes
    // (-7, 7). A side of 0 has no sign to keep, and here it turns negative.
    double dx = 5, dy = 0;
    ConstrainSquare(&dx, &dy);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, -5);
    dx = -3;
    dy = 7;
    ConstrainSquare(&dx, &dy);
    EXPECT_EQ(dx, -7);
    EXPECT_EQ(dy, 7);

    int32_t x = 15, y = 15;
    ConstrainAxis(10, 10, &x, &y);  // Shift is up: nothing changes
    EXPECT_EQ(x, 15);
    platform::SetVirtualKeyDown(kShift, true);
    ConstrainAxis(10, 10, &x, &y);  // a tie locks x
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 15);
    platform::ClearKeyStates();

    TInputBench b(100, 100, CMangaLayer::kKind32);
    // A drag of 6 by 6 is refused and leaves no points behind, while 8 by 8 is accepted.
    b.ev.pressCanvas = CMangaEvent::Point(10, 10);
    b.ev.pointerCanvas = CMangaEvent::Point(16, 16);
    EXPECT_FALSE(b.ev.BuildEllipseGuide(true));
    EXPECT_TRUE(b.align.curvePoints.empty());
    b.ev.pointerCanvas = CMangaEvent::Point(18, 18);
    EXPECT_TRUE(b.ev.BuildEllipseGuide(true));
    // The 33 points make 32 segments, with the last point repeating the first to close the ring.
    ASSERT_EQ(b.align.curvePoints.size(), 33u);
    EXPECT_NEAR(b.align.curvePoints[0].x, b.align.curvePoints[32].x, 1e-9);
    EXPECT_NEAR(b.align.curvePoints[0].y, 18, 1e-9);

    // The canvas is 100 wide and its right edge is exclusive: 100 is outside and 99.5 still
    // inside.
    b.ev.pointerCanvas = CMangaEvent::Point(100, 5);
    EXPECT_FALSE(b.ev.IsPointerInCanvas());
    b.ev.pointerCanvas = CMangaEvent::Point(99.5, 5);
    EXPECT_TRUE(b.ev.IsPointerInCanvas());
    EXPECT_EQ(b.ev.OnTimer(nullptr), 0u);
}

TEST(MangaEvent, NavigatorZoomDragScalesTheZoom) {
    TInputBench b(400, 400, CMangaLayer::kKind32);
    b.view.info->SetZoomClamped(1.0);
    // A drag value of 10 takes a tenth off the zoom, from 1.0 to 0.9.
    b.ev.ZoomViewAndCenter(nullptr, 100, 100, 10);
    EXPECT_NEAR(b.view.info->zoom, 0.9, 1e-12);
}

}  // namespace
}  // namespace tavu
