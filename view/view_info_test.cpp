// The view transform: the zoom steps and their percentages, stepping and clamping, turns kept in
// one revolution, and window <-> canvas conversions in both display modes.
#include "view/view_info.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "support/manga_system.h"
#include "view/manga_view.h"

namespace tavu {
namespace {

constexpr double kPiRad = 3.14159265358979323846;

// No owner is needed, as the step list does not depend on a view. The cast to int drops the
// fraction, so 0.02078125 counts as 2 percent and 0.665 as 66.
TEST(ViewInfo, TwentyFiveStepsShownAsTheirTruncatedPercentages) {
    CMangaViewInfo info(nullptr);
    ASSERT_EQ(info.zoomSteps.size(), 25u);
    const int percent[25] = {1, 2, 3, 4, 6, 8, 12, 16, 25, 33, 50, 66, 100, 150, 200, 300, 400, 600, 800, 1200,
                             1600, 2400, 3200, 4800, 6400};
    for (size_t i = 0; i < 25; ++i) EXPECT_EQ(int(info.zoomSteps[i] * 100), percent[i]) << i;
    EXPECT_EQ(info.zoomSteps[1], 0.02078125);
    EXPECT_EQ(info.zoomSteps[11], 0.665);
    EXPECT_EQ(info.zoom, 1.0);
    EXPECT_FALSE(info.IsTransformed());
}

TEST(ViewInfo, StepsAndClampsToTheList) {
    CMangaViewInfo info(nullptr);
    info.ZoomIn();
    EXPECT_EQ(info.zoom, 1.5);
    info.ZoomIn();
    EXPECT_EQ(info.zoom, 2.0);
    info.zoom = 1.0;
    // Each start is an exact step, so every call goes down by one entry.
    for (double expected : {0.665, 0.5, 0.3325}) {
        info.ZoomOut();
        EXPECT_EQ(info.zoom, expected);
    }
    info.SetZoomClamped(0.7);
    EXPECT_EQ(info.zoom, 0.7);  // a fitted zoom stays as it is
    // 0.7 lies between the steps 0.665 and 1.0: zooming in must reach the upper one and zooming
    // out the lower one, without skipping either.
    info.ZoomIn();
    EXPECT_EQ(info.zoom, 1.0);
    info.SetZoomClamped(0.7);
    info.ZoomOut();
    EXPECT_EQ(info.zoom, 0.665);
    info.SetZoomClamped(100);
    EXPECT_EQ(info.zoom, 64.0);
    info.ZoomIn();
    EXPECT_EQ(info.zoom, 64.0);
    info.SetZoomClamped(0.001);
    EXPECT_EQ(info.zoom, 1.0 / 64);
    info.ZoomOut();
    EXPECT_EQ(info.zoom, 1.0 / 64);
    // Both outputs start with values the lookup must not leave behind, which shows that it writes
    // them even when no step is small enough.
    uint32_t index = 99;
    bool exact = true;
    EXPECT_EQ(info.FindZoomStep(0.001, &index, &exact), 1.0 / 64);
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(exact);
    EXPECT_EQ(info.GetZoomStep(-3), 1.0 / 64);
    // The last valid index is 24, so 25 is the first one past the end.
    EXPECT_EQ(info.GetZoomStep(25), 64.0);
}

TEST(ViewInfo, TurnsStayInOneRevolutionAndOffsetsRoundBelowZoomOne) {
    CMangaViewInfo info(nullptr);
    // Covers negative turns, a full turn, many turns and values that are not finite. For -41 pi
    // the remainder is -pi, and one added turn makes it pi.
    const struct {
        double set, stored;
    } cases[] = {{-kPiRad / 2, 3 * kPiRad / 2},
                 {2 * kPiRad, 0},
                 {-0.5, 2 * kPiRad - 0.5},
                 {7 * kPiRad, kPiRad},
                 {-41 * kPiRad, kPiRad},
                 {1e12, std::fmod(1e12, 6.283185307179586)},
                 {NAN, 0},
                 {INFINITY, 0}};
    for (const auto& c : cases) {
        info.SetRotation(c.set);
        // The value is compared loosely because pi is rounded and multiplied, but the range checks
        // below are strict: 2 pi itself must not appear.
        EXPECT_NEAR(info.angle, c.stored, 1e-9) << c.set;
        EXPECT_GE(info.angle, 0);
        EXPECT_LT(info.angle, 2 * kPiRad);
    }
    info.zoom = 0.5;
    info.SetOffsetRaw(-3.7, 12.9);
    info.RoundOffset();
    // Truncation goes toward zero, so -3.7 becomes -3 and not -4.
    EXPECT_EQ(info.offsetX, -3);
    EXPECT_EQ(info.offsetY, 12);
    // Zoom 1 itself is outside the rounding range, so the fraction must survive.
    info.zoom = 1.0;
    info.SetOffsetRaw(-3.7, 12.9);
    info.RoundOffset();
    EXPECT_EQ(info.offsetX, -3.7);
    // A mirrored drag to the right moves the offset to the left.
    info.SetOffsetRaw(0, 0);
    info.SetRotation(0);
    info.scaleX = -1;
    info.ScrollBy(10, 0);
    EXPECT_NEAR(info.offsetX, -10, 1e-12);
    EXPECT_NEAR(info.offsetY, 0, 1e-12);
}

// Window -> canvas after canvas -> window is the identity, and a placed point lands where asked,
// over a table of zoom, offset, turn, mirror and display mode.
TEST(ViewInfo, WindowAndCanvasPointsRoundTrip) {
    auto doc = testing_util::MakeDocument(640, 480, CMangaLayer::kKind32);
    CMangaSystem settings;
    doc->system = &settings;
    // Mode 0 measures the offset from the canvas origin, mode 1 from the document centre.
    for (uint8_t mode : {0, 1}) {
        settings.newView = mode;
        for (double zoom : {1.0 / 64, 0.3325, 1.0, 3.0, 64.0})
            for (double angle : {0.0, 0.5, kPiRad / 2, 4.0})
                for (double mirror : {1.0, -1.0})
                    for (double offset : {-1234.5, 0.0, 77.25}) {
                        // A new view for every combination keeps state from one case out of the
                        // next.
                        CMangaView view;
                        view.SetDocument(doc.get());
                        view.info->zoom = zoom;
                        view.info->SetRotation(angle);
                        view.info->scaleX = mirror;
                        view.ResizeBuffers(300, 200);
                        view.info->SetOffsetRaw(offset, -offset / 2);
                        // The canvas origin, the last pixel of the 640 by 480 canvas, and a point
                        // left of the canvas, since conversions must also work outside it.
                        for (const auto& p : {std::pair{0.0, 0.0}, std::pair{639.0, 479.0}, std::pair{-20.5, 33.25}}) {
                            double wx, wy, cx, cy;
                            view.CanvasToWindow(p.first, p.second, &wx, &wy);
                            view.WindowToCanvas(wx, wy, &cx, &cy);
                            // Going back to the canvas divides window rounding errors by the zoom,
                            // and a large offset costs precision. With offset 0 and zoom 1/64 the
                            // limit is 6.4e-8.
                            const double tolerance = 1e-9 * (1 + std::fabs(offset)) / zoom;
                            EXPECT_NEAR(cx, p.first, tolerance) << int(mode) << " " << zoom << " " << angle;
                            EXPECT_NEAR(cy, p.second, tolerance) << int(mode) << " " << zoom << " " << angle;
                        }
                        if (mode == 0 && view.info->IsTransformed()) continue;  // buffers differ in size
                        // The fractional canvas point must land on window point (40, 70). The
                        // limit is in window pixels here, so it does not scale with the zoom.
                        view.PlaceCanvasPointAt(100.5, 200.25, 40, 70);
                        double wx, wy;
                        view.CanvasToWindow(100.5, 200.25, &wx, &wy);
                        EXPECT_NEAR(wx, 40, 1e-6) << int(mode) << " " << zoom << " " << angle << " " << mirror;
                        EXPECT_NEAR(wy, 70, 1e-6) << int(mode) << " " << zoom << " " << angle << " " << mirror;
                    }
    }
}

// One view is used for both modes, with the setting switched halfway, which also shows that the
// mode is read at each call and not stored.
TEST(ViewInfo, UnturnedConversionsOfBothModes) {
    auto doc = testing_util::MakeDocument(200, 100, CMangaLayer::kKind32);
    CMangaSystem settings;
    doc->system = &settings;
    CMangaView view;
    view.SetDocument(doc.get());
    view.ResizeBuffers(400, 300);
    view.info->zoom = 2;
    view.info->SetOffsetRaw(10, -20);
    double x, y;
    view.info->CanvasToView(5, 6, &x, &y);  // vector-priority: canvas origin at the offset
    // 5 * 2 + 10 = 20 and 6 * 2 - 20 = -8.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, -8);
    // The x offset of -30 counts, giving 10 - 30 = -20; the y offset of 40 is positive and
    // ignored, leaving 6 * 2 = 12.
    view.info->CanvasToBufferAt(-30, 40, 5, 6, &x, &y);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 12);
    settings.newView = 1;  // bitmap-priority: document centre at the view centre plus the offset
    // (100, 50) is the document centre, so the zoom term is zero: 400 / 2 + 10 = 210 and 300 / 2 -
    // 20 = 130.
    view.info->CanvasToView(100, 50, &x, &y);
    EXPECT_EQ(x, 210);
    EXPECT_EQ(y, 130);
    // Measured from the view centre, half the view size drops out and the bare offset is left.
    view.info->CanvasToOffsetSpace(100, 50, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -20);
    // The canvas corner is brought to the view centre and must be read back from there.
    view.CenterOn(0, 0);
    view.GetCenterCanvasPoint(&x, &y);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
}

}  // namespace
}  // namespace tavu
