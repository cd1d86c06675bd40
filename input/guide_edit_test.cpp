// Snap guides defined and edited with the mouse: the parallel angle in 15-degree steps, the
// vanishing point from four Ctrl + clicks, curve points, and the curve turned by its rotate drag.
#include <cmath>
#include <gtest/gtest.h>

#include "document/event_flags.h"
#include "input/input_test_util.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

using testing_util::kCtrl;
constexpr double kPi = 3.14159265358979323846;

TEST(GuideEdit, ParallelAngleFollowsThePointerInCtrlSteps) {
    TInputBench b(200, 200, CMangaLayer::kKind32);
    b.align.snapMode = 1;
    b.align.active = true;
    b.align.snapX = 50;
    b.align.snapY = 80;
    b.ev.MouseMove(nullptr, 0, 50, 150);  // straight below
    EXPECT_DOUBLE_EQ(b.align.parallelAngle, kPi / 2);
    b.Press(kCtrl);
    const struct {
        int32_t x, y;
        double degrees;
    } cases[] = {{75, 112, 45}, {80, 120, 60}, {51, 23, -90}};
    for (const auto& c : cases) {
        EXPECT_EQ(b.ev.MouseMove(nullptr, 0, c.x, c.y), 0u);
        EXPECT_NEAR(b.align.parallelAngle, c.degrees * kPi / 180, 1e-12) << c.degrees;
    }
    b.Release(kCtrl);
    // A click ends the definition.
    b.ev.MouseDown(nullptr, 0, 90, 90);
    b.ev.MouseUp(nullptr, 0, 90, 90);
    EXPECT_FALSE(b.align.active);
}

TEST(GuideEdit, FourCtrlClicksMakeAVanishingPoint) {
    TInputBench b(200, 200, CMangaLayer::kKind32);
    b.align.snapMode = 4;
    b.align.active = true;
    b.Press(kCtrl);
    EXPECT_EQ(b.ev.MouseDown(nullptr, 0, 10, 10), uint32_t(kEventSnapPanel));
    b.ev.MouseUp(nullptr, 0, 10, 10);
    b.ev.MouseDown(nullptr, 0, 20, 30);
    b.ev.MouseUp(nullptr, 0, 20, 30);
    b.ev.MouseDown(nullptr, 1, 20, 30);  // a right click takes the last point back
    b.ev.MouseUp(nullptr, 1, 20, 30);
    EXPECT_EQ(b.align.constructCount, 1);
    for (auto p : {std::pair{40, 10}, {60, 60}, {90, 20}}) {
        b.ev.MouseDown(nullptr, 0, p.first, p.second);
        b.ev.MouseUp(nullptr, 0, p.first, p.second);
    }
    EXPECT_FALSE(b.align.active);
    EXPECT_EQ(b.align.radialKind, 1);
    EXPECT_EQ(b.align.constructPoints[3].x, 90);
    EXPECT_FALSE(b.undo.HasUndo());
}

TEST(GuideEdit, CurvePointsAndCtrlClick) {
    TInputBench b(200, 200, CMangaLayer::kKind32);
    b.align.snapMode = 6;
    b.align.active = true;
    b.Click(10, 10);
    b.Click(50, 20);
    ASSERT_EQ(b.align.curvePoints.size(), 2u);
    b.Click(50, 20, 1);  // right: the last point goes
    EXPECT_EQ(b.align.curvePoints.size(), 1u);
    b.Press(kCtrl);
    b.ev.MouseDown(nullptr, 0, 80, 80);
    EXPECT_EQ(b.align.curvePoints.size(), 1u);
    EXPECT_EQ(b.align.definitionCtrl, 1);
}

TEST(GuideEdit, CurveRotateDragWithCtrlKeepsTheSize) {
    TInputBench b(200, 200, CMangaLayer::kKind32);
    b.align.snapMode = 6;
    b.align.curvePoints = {{80, 100}, {120, 100}};
    b.align.curveWork = b.align.curvePoints;
    b.align.rotateDragged = 1;
    b.Press(kCtrl);
    b.ev.pressCanvas = CMangaEvent::Point(150, 100);
    b.ev.pointerWindow = CMangaEvent::Point(150, 100);
    EXPECT_EQ(b.ev.MouseMove(nullptr, 0, 100, 150), 0u);  // a quarter turn about (100, 100)
    EXPECT_NEAR(b.align.curvePoints[0].x, 100, 1e-9);
    EXPECT_NEAR(b.align.curvePoints[0].y, 80, 1e-9);
    EXPECT_NEAR(b.align.curvePoints[1].y, 120, 1e-9);
    b.Release(kCtrl);
    // Without Ctrl the distance from the centre scales the curve.
    b.ev.MouseMove(nullptr, 0, 100, 200);
    EXPECT_NEAR(b.align.curvePoints[1].y, 100 + 20 * 2, 1e-9);
}

}  // namespace
}  // namespace tavu
