// The snap model: grid and ruler rounding, the saved guides, the curve buttons, and the rules that
// move stroke samples onto a guide.
#include <gtest/gtest.h>

#include <cmath>

#include "document/event_flags.h"
#include "document/snap_data.h"
#include "input/input_test_util.h"
#include "input/snap_grid.h"
#include "input/stroke_snap.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

TEST(SnapModel, SnapToStepRoundsToTheGridOnBothSidesOfTheOrigin) {
    struct {
        double value, step, expected;
    } cases[] = {
        {17.4, 5, 15}, {17.6, 5, 20}, {17.5, 5, 15}, {2.4, 1, 2}, {2.6, 1, 3},
        // Left of or above the canvas the same grid applies.
        {-17.4, 5, -15}, {-17.6, 5, -20}, {-2.6, 1, -3}, {-0.2, 10, 0},
        // A step too small to use only rounds to whole pixels.
        {17.4, 0, 17}, {17.6, 0.0001, 18}, {-3.7, -5, -4},
    };
    for (const auto& c : cases) EXPECT_EQ(SnapToStep(c.value, c.step), c.expected) << c.value << " / " << c.step;
}

TEST(SnapModel, ShapePointsGoToGridOnlyWhenAskedAndToRulersAlways) {
    CMangaAlign align;
    CMangaSystem settings;
    settings.gridUnit = 0;
    settings.gridPixelX = 10;
    settings.gridPixelY = 20;
    double x = -1, y = -1;
    SnapPointToGrid(nullptr, &settings, 600, 13.6, 4.2, &x, &y);
    EXPECT_EQ(x, -1);  // nothing written without the model

    align.SetShapeMode(1);
    SnapPointToGrid(&align, &settings, 600, 13.6, 4.2, &x, &y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 4);
    settings.gridSnap = 1;
    SnapPointToGrid(&align, &settings, 600, 16.0, 11.0, &x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);

    settings.gridSnap = 0;
    align.SetShapeMode(2);  // 1 cm at 600 dpi is 236.22 pixels
    SnapPointToGrid(&align, &settings, 600, 300, 100, &x, &y);
    EXPECT_EQ(x, 236);
    EXPECT_EQ(y, 0);
    align.SetShapeMode(3);  // 1 mm: 23.622 pixels
    SnapPointToGrid(&align, &settings, 600, 50, 60, &x, &y);
    EXPECT_EQ(x, 47);
    EXPECT_EQ(y, 71);
}

TEST(SnapModel, SavedGuidesCaptureAndApplyTheirMode) {
    CMangaAlign align;
    align.SetSnapMode(6);
    align.curvePoints = {{1, 2}, {3, 4}, {5, 7}};
    align.ellipse = 1;
    CSnapData curve;
    curve.FromAlign(align);
    EXPECT_EQ(curve.kind, 3);

    align.SetSnapMode(5);
    align.centerX = 40;
    align.centerY = 50;
    CSnapData circle;
    circle.FromAlign(align);
    EXPECT_EQ(circle.kind, 2);

    CMangaAlign other;
    other.active = true;
    curve.ApplyToAlign(other);
    EXPECT_FALSE(other.active);
    EXPECT_EQ(other.GetSnapMode(), 6);
    EXPECT_EQ(other.curvePoints.size(), 3u);
    EXPECT_EQ(other.curveWork.size(), 3u);
    EXPECT_EQ(other.ellipse, 1);
    circle.ApplyToAlign(other);
    EXPECT_EQ(other.GetSnapMode(), 5);
    EXPECT_EQ(other.centerX, 40);

    // XY captures nothing: the record keeps its defaults.
    align.SetSnapMode(2);
    CSnapData none;
    none.FromAlign(align);
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(none.angle, 0);
}

TEST(SnapModel, CurveButtonsFlipAndMirrorWithinTheBounds) {
    CMangaAlign align;
    align.curvePoints = {{1, 2}};
    align.FlipCurveVertical();
    EXPECT_EQ(align.curvePoints[0].y, 2);
    EXPECT_TRUE(align.curveWork.empty());
    align.curvePoints = {{0, 0}, {10, 4}, {2, 10}};
    align.FlipCurveVertical();
    EXPECT_EQ(align.curvePoints[0].y, 10);
    EXPECT_EQ(align.curvePoints[1].y, 6);
    align.MirrorCurve();
    EXPECT_EQ(align.curvePoints[0].x, 10);
    EXPECT_EQ(align.curvePoints[2].x, 8);
    EXPECT_EQ(align.curveWork.size(), 3u);
}

TEST(SnapModel, SampleRulesOfEachMode) {
    TInputBench b(300, 300, CMangaLayer::kKind32);
    b.ev.pressCanvas = CMangaEvent::Point(100, 100);
    double x = 0, y = 0;
    auto snap = [&](double px, double py) {
        x = px;
        y = py;
        b.ev.SnapSample(&x, &y);
    };
    // Radial: along the ray from the centre through the press, at the pointer's distance.
    b.align.SetSnapMode(4);
    b.align.centerX = 50;
    b.align.centerY = 100;
    snap(50, 130);
    EXPECT_NEAR(x, 80, 1e-9);
    EXPECT_NEAR(y, 100, 1e-9);
    snap(20, 100);  // the other side of the centre keeps the ray's side
    EXPECT_NEAR(x, 80, 1e-9);
    // Circle of radius 10 about (100, 100).
    b.align.SetSnapMode(5);
    b.align.centerX = b.align.centerY = 100;
    b.align.circleRadius = 10;
    snap(100, 150);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 110, 1e-9);
    // Curve without samples: nothing moves.
    b.align.SetSnapMode(6);
    snap(123, 45);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    // XY and parallel wait for the stroke's direction, then follow it.
    b.align.SetSnapMode(2);
    b.align.xyAxis = 0;
    snap(130, 110);
    EXPECT_EQ(y, 110);
    b.ev.strokeFlag2 = true;
    snap(130, 110);
    EXPECT_EQ(y, 100);
    b.align.xyAxis = 1;
    snap(130, 110);
    EXPECT_EQ(x, 100);
    b.align.SetSnapMode(1);
    b.align.parallelAngle = 0;
    b.align.parallelTurn = 0;
    snap(130, 140);  // distance 50 from the press, along the angle on the pointer's side
    EXPECT_NEAR(x, 150, 1e-9);
    EXPECT_NEAR(y, 100, 1e-9);
    b.align.parallelTurn = 1;
    snap(130, 140);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 150, 1e-9);
    // 3D without a chosen guide leaves the sample.
    b.align.SetSnapMode(3);
    snap(7, 9);
    EXPECT_EQ(x, 7);

    double a = 0;
    OrientGuideAngle(1, 0, &a);
    EXPECT_NEAR(a, 3.141592653589793, 1e-12);
}

}  // namespace
}  // namespace tavu

namespace tavu {
namespace {

TEST(SnapModel, CurveDefinitionEndsWithDoubleClickOrCtrlDrag) {
    testing_util::TInputBench b(200, 200, CMangaLayer::kKind32);
    b.align.SetSnapMode(6);
    b.align.curveWork = {{1, 1}, {2, 2}, {3, 3}};
    b.align.active = true;
    b.align.curvePoints = {{5, 5}, {9, 9}};
    // Two points are too few: the previous curve comes back.
    EXPECT_EQ(b.ev.DoubleClick(nullptr) & uint32_t(kEventSnapPanel), uint32_t(kEventSnapPanel));
    EXPECT_FALSE(b.align.active);
    EXPECT_EQ(b.align.curvePoints.size(), 3u);

    b.align.active = true;
    b.align.curvePoints = {{5, 5}, {9, 9}, {20, 4}, {30, 8}};
    b.ev.DoubleClick(nullptr);
    EXPECT_EQ(b.align.curveWork.size(), 4u);
    EXPECT_EQ(b.align.ellipse, 0);

    // Ctrl + drag in definition mode makes the 33-point ellipse.
    b.align.active = true;
    b.Press(0x11);
    EXPECT_EQ(b.Drag(40, 40, 80, 70) & uint32_t(kEventSnapPanel), uint32_t(kEventSnapPanel));
    b.Release(0x11);
    EXPECT_FALSE(b.align.active);
    EXPECT_EQ(b.align.curvePoints.size(), 33u);
    EXPECT_EQ(b.align.ellipse, 1);
    EXPECT_EQ(b.align.ellipsePending, 1);
}

TEST(SnapModel, HandRotateDoubleClickTurnsTheViewBack) {
    testing_util::TInputBench b(200, 200, CMangaLayer::kKind32);
    b.tool.group = TToolState::kView;
    b.tool.viewTool = 1;
    b.view.info->SetRotation(30 * 3.141592653589793 / 180);
    EXPECT_EQ(b.ev.DoubleClick(nullptr), uint32_t(kEventNaviRedraw));
    EXPECT_EQ(b.view.info->angle, 0);
}

}  // namespace
}  // namespace tavu
