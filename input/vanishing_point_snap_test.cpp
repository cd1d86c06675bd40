// The 3D-perspective snap over a 3D scene object: moving the pointer over the scene while the
// guide is being placed picks the 3D object under it, and a stroke then follows the guides the
// view's drawing of that object left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "input/input_test_util.h"
#include "scene3d/objects3d_list.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

// A raster layer to paint on, and above it a vector layer holding a scene over the whole canvas:
// two boxes, left and right, seen from the default camera.
struct TSceneBench : TInputBench {
    CMangaVector* scene = nullptr;
    TSceneBench() : TInputBench(400, 300, CMangaLayer::kKind32) {
        control.brushes[0].size = 2;
        control.BrushBuffer = 0;
        CMangaLayer* vectors = testing_util::AddLayer(doc.get(), CMangaLayer::kKindVector);
        scene = vectors->objects.AddNew(nullptr);
        scene->SetOwner(doc.get());
        scene->InitScene3D("scene");
        scene->rect = NRECT(0, 0, 400, 300);
        for (double x : {-110.0, 110.0}) {
            CObject3D* box = scene->objects3D->AddObject(nullptr);
            box->SetBox(80, 80, 80);
            box->px = x;
        }
        scene->objects3D->objects.SetCurrent(0);
        doc->SetActiveLayer(0);
        view.RefreshViewCaches(true, 0, -1);
    }
    // Where the scene shows a point of the world, in canvas pixels.
    CVector2<double> Shown(const CVector3& p) {
        scene->scene.SetViewRect(scene->rect);
        return scene->scene.Project(CMatrix4::TransformPoint(scene->scene.GetViewMatrix(), p));
    }
    int32_t Current() const { return scene->objects3D->objects.GetCurrentIndex(); }
};

TEST(PerspectiveSnap, PlacingPicksTheObjectUnderThePointer) {
    TSceneBench b;
    b.align.SetSnapMode(3);
    b.align.active = true;
    const CVector2<double> right = b.Shown(CVector3(110, 40, 0));
    const CVector2<double> left = b.Shown(CVector3(-110, 40, 0));
    b.ev.MouseMove(nullptr, 0, int32_t(right.x), int32_t(right.y));
    EXPECT_EQ(b.Current(), 1);
    EXPECT_EQ(b.scene->objects3D->objects.CountSelected(), 1);
    // Between the boxes there is no object and no ground: the choice stays.
    b.ev.MouseMove(nullptr, 0, 200, int32_t(right.y));
    EXPECT_EQ(b.Current(), 1);
    b.ev.MouseMove(nullptr, 0, int32_t(left.x), int32_t(left.y));
    EXPECT_EQ(b.Current(), 0);
    // Not while the guide is merely in use.
    b.align.active = false;
    b.ev.MouseMove(nullptr, 0, int32_t(right.x), int32_t(right.y));
    EXPECT_EQ(b.Current(), 0);
}

TEST(PerspectiveSnap, StrokesFollowTheRecordedVanishingPoints) {
    TSceneBench b;
    b.align.SetSnapMode(3);
    b.align.active = true;
    const CVector2<double> right = b.Shown(CVector3(110, 40, 0));
    b.ev.MouseMove(nullptr, 0, int32_t(right.x), int32_t(right.y));
    ASSERT_EQ(b.Current(), 1);
    b.align.active = false;
    const auto& points = b.scene->scene.vanishingPoints;
    ASSERT_FALSE(points.empty());

    // A stroke down along the right box's front right edge, drawn a little askew.
    const CVector2<double> top = b.Shown(CVector3(150, 80, -40)), foot = b.Shown(CVector3(150, 0, -40));
    const int32_t x0 = int32_t(top.x), y0 = int32_t(top.y), x1 = int32_t(foot.x) + 6, y1 = int32_t(foot.y) + 40;
    b.Drag(x0, y0, x1, y1);
    ASSERT_EQ(b.align.perspective[0], 0);
    EXPECT_EQ(b.align.perspective[2], 0);
    const int32_t v = b.align.perspective[4];
    ASSERT_GE(v, 0);
    ASSERT_LT(size_t(v), points.size());
    // The vertical edges meet far below the canvas, on the line of that edge.
    const CVector2<double> V = points[size_t(v)];
    EXPECT_GT(V.y, 300);
    const double along = std::atan2(V.y - y0, V.x - x0), edge = std::atan2(foot.y - top.y, foot.x - top.x);
    EXPECT_NEAR(along, edge, 0.02);
    // Every painted pixel lies on the line from the vanishing point through the stroke's start,
    // not along the way the pointer went.
    const double dx = x0 - V.x, dy = y0 - V.y, length = std::hypot(dx, dy);
    int32_t painted = 0, first = 300, last = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x) {
            if ((b.Layer()->tiles32.GetPixel(x, y) >> 24) < 0x80) continue;
            ++painted;
            first = std::min(first, y);
            last = std::max(last, y);
            EXPECT_LT(std::fabs((x - V.x) * dy - (y - V.y) * dx) / length, 2.5) << x << "," << y;
        }
    EXPECT_GT(painted, 50);
    EXPECT_GT(last - first, 80);
    EXPECT_EQ(b.Layer()->tiles32.GetPixel(x1, y1) >> 24, 0u);
}

}  // namespace
}  // namespace tavu
