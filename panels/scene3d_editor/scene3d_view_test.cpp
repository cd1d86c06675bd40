// The editor's interactive view without a window: its layout, the angle sliders, camera drags,
// object moves, keys and picking, with the keyboard's Alt key played by the test.
#include "panels/scene3d_editor/scene3d_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "image/blend_pixel.h"
#include "image/safe_math.h"
#include "platform/test_app.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"
#include "scene3d/scene3d_edit.h"
#include "support/key_down.h"

namespace tavu {
namespace {

constexpr double kPi = std::numbers::pi;
bool g_alt = false;
bool FakeKeys(int32_t vk) { return vk == 18 && g_alt; }

class Scene3DViewTest : public testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        g_alt = false;
        SetKeyDownSource(&FakeKeys);
        NewStageScene3D(list);
        box = AddPrimitive3D(list, CObject3D::kBox, 0xff00ff00);
        scene.SetObjectList(&list);
        view.Resize(nullptr, 900, 700);
    }
    void TearDown() override { SetKeyDownSource(nullptr); }

    // A press and release at a point, answering what the press answered.
    int32_t Click(int32_t x, int32_t y, int32_t button = 0) {
        const int32_t r = view.MouseDown(nullptr, x, y, button);
        view.MouseUp();
        return r;
    }
    int32_t Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t button = 0) {
        view.MouseDown(nullptr, x0, y0, button);
        const int32_t r = view.MouseMove(nullptr, x1, y1);
        view.MouseUp();
        return r;
    }

    CObjects3DList list;
    CScene3D scene;
    CObject3D* box = nullptr;
    CScene3DView view{&scene};
};

TEST_F(Scene3DViewTest, TheSceneImageIsFittedAndCentredAndTheSlidersFollowTheWindow) {
    EXPECT_EQ(view.sceneImage->width, 900);
    EXPECT_EQ(view.sceneImage->height, 675);
    EXPECT_EQ(view.OffsetX(), 0);
    EXPECT_EQ(view.OffsetY(), 13);
    EXPECT_TRUE(view.GetRySliderRect() == NRECT(690, 10, 180, 20));
    EXPECT_TRUE(view.GetRxSliderRect() == NRECT(870, 30, 20, 180));
    EXPECT_TRUE(view.GetRzSliderRect() == NRECT(10, 670, 180, 20));
    // The frame round the scene image, over the checkerboard around it.
    EXPECT_NE(view.screenImage->GetPixel(450, 5), 0xffffffffu);
}

// A background smaller than the scene image (the canvas sampled for another size) covers its own
// corner; the rest is white paper, never the picture of an earlier drawing.
TEST_F(Scene3DViewTest, ABackgroundIsCopiedUnderTheSceneOnWhitePaper) {
    CImage32 canvas(20, 10);
    canvas.Fill(0xff00ff00);
    view.background = &canvas;
    view.sceneImage->Fill(0xff123456);
    view.Redraw(nullptr);
    const int32_t ox = view.OffsetX(), oy = view.OffsetY();
    EXPECT_EQ(view.screenImage->GetPixel(ox + 2, oy + 2), 0xff00ff00u);
    EXPECT_EQ(view.screenImage->GetPixel(ox + 30, oy + 2), 0xffffffffu);
    EXPECT_EQ(view.sceneImage->GetPixel(30, 20), 0xffffffffu);
}

TEST_F(Scene3DViewTest, SlidersSetTwoDegreesPerPixelWithinHalfATurn) {
    view.mode = CScene3DView::kModeRotate;
    box->ry = 1;
    const NRECT ry = view.GetRySliderRect();
    const int32_t cx = ry.x + ry.width / 2, cy = ry.y + ry.height / 2;
    EXPECT_EQ(Click(cx, cy), CScene3DView::kTurned);
    EXPECT_DOUBLE_EQ(box->ry, 0);
    // The marker of a yaw of 0 stands in the slider's middle.
    EXPECT_EQ(view.screenImage->GetPixel(cx, cy), 0xffff0000u);
    Click(cx + 45, cy);
    EXPECT_NEAR(box->ry, -kPi / 2, 1e-12);
    EXPECT_EQ(Drag(cx, cy, cx + 400, cy), CScene3DView::kTurned);
    EXPECT_NEAR(box->ry, -kPi, 1e-12);
    Drag(cx, cy, cx - 400, cy);
    EXPECT_NEAR(box->ry, kPi, 1e-12);

    const NRECT rx = view.GetRxSliderRect();
    box->rx = 0.5;
    Click(rx.x + 5, rx.y + rx.height / 2 + 30, 1);
    EXPECT_EQ(box->rx, 0);
    const NRECT rz = view.GetRzSliderRect();
    Click(rz.x + rz.width / 2 - 30, rz.y + 5);
    EXPECT_NEAR(box->rz, -kPi / 3, 1e-12);
}

TEST_F(Scene3DViewTest, ABillboardKeepsItsYawAndItsSliderIsDarkened) {
    view.mode = CScene3DView::kModeRotate;
    box->billboard = true;
    box->ry = 0.25;
    const NRECT ry = view.GetRySliderRect();
    const int32_t cx = ry.x + ry.width / 2, cy = ry.y + ry.height / 2;
    EXPECT_EQ(Click(cx + 45, cy), CScene3DView::kRefused);
    EXPECT_EQ(box->ry, 0.25);
    // White darkened at 64 and no red marker.
    uint32_t darkened = 0xffffffff;
    BlendPixelNormal(darkened, 0xff000000, 64);
    EXPECT_EQ(view.screenImage->GetPixel(cx, cy), darkened);
    // The stage and cameras show no sliders at all.
    list.objects.SetCurrent(0);
    view.Redraw(nullptr);
    EXPECT_NE(view.screenImage->GetPixel(cx, cy), darkened);
}

TEST_F(Scene3DViewTest, AltDragsOrbitAndPanTheCamera) {
    g_alt = true;
    const double ry = scene.camera.ry, rx = scene.camera.rx;
    Drag(100, 100, 200, 100);
    EXPECT_NEAR(scene.camera.ry, ry - 1, 1e-12);
    EXPECT_NEAR(scene.camera.rx, rx, 1e-12);
    Drag(100, 100, 100, 150);
    EXPECT_NEAR(scene.camera.rx, rx - 0.5, 1e-12);
    // A right drag pans the target sideways by the pan step (2 at 600).
    scene.camera.Reset();
    Drag(100, 100, 110, 100, 1);
    EXPECT_NEAR(scene.camera.ax, -20, 1e-9);
    EXPECT_NEAR(scene.camera.ay, 0, 1e-9);
    // Alt turns off picking: the box stays current.
    Click(5, 20);
    EXPECT_EQ(list.objects.GetCurrent(), box);

    CObjects3DList empty;
    CScene3D bare;
    bare.SetObjectList(&empty);
    CScene3DView idle(&bare);
    idle.Resize(nullptr, 300, 200);
    idle.MouseDown(nullptr, 10, 10, 0);
    EXPECT_EQ(idle.MouseMove(nullptr, 110, 10), CScene3DView::kNothing);
    EXPECT_EQ(bare.camera.ry, 0);
}

TEST_F(Scene3DViewTest, MoveModeMovesSolidsAndRefusesTheStage) {
    view.mode = CScene3DView::kModeMove;
    EXPECT_EQ(Drag(400, 300, 400, 290, 1), CScene3DView::kMoved);
    EXPECT_NEAR(box->py, 10, 1e-12);
    EXPECT_EQ(Drag(400, 300, 410, 300), CScene3DView::kMoved);
    EXPECT_NEAR(box->px, 10, 1e-12);
    EXPECT_NEAR(box->pz, 0, 1e-12);
    // Far away the steps grow.
    scene.camera.distance = 1500;
    Drag(400, 300, 400, 295);
    EXPECT_NEAR(box->pz, 10, 1e-12);
    list.objects.SetCurrent(0);
    const double stageY = list.objects.Get(0)->py;
    EXPECT_EQ(Drag(400, 300, 400, 250, 1), CScene3DView::kRefused);
    EXPECT_EQ(list.objects.Get(0)->py, stageY);
}

TEST_F(Scene3DViewTest, KeysZoomAndStepAnglesByFifteenDegrees) {
    struct Case {
        int32_t from;
        int32_t key;
        int32_t to;
    };
    const Case cases[] = {{20, 38, 30}, {20, 40, 15}, {30, 38, 45}, {30, 40, 15}, {-20, 38, 0}, {-20, 40, -15}};
    view.mode = CScene3DView::kModeRotate;
    for (const Case& c : cases) {
        box->rx = DegToRad(c.from);
        box->ry = DegToRad(12.7);
        view.KeyDown(nullptr, c.key);
        EXPECT_NEAR(RadToDeg(box->rx), c.to, 1e-9) << c.from << " key " << c.key;
        // The other angle is cut to whole degrees.
        EXPECT_NEAR(RadToDeg(box->ry), 12, 1e-9);
    }
    box->ry = DegToRad(50);
    view.KeyDown(nullptr, 39);
    EXPECT_NEAR(RadToDeg(box->ry), 60, 1e-9);
    view.KeyDown(nullptr, 37);
    EXPECT_NEAR(RadToDeg(box->ry), 45, 1e-9);

    view.KeyDown(nullptr, 33);
    EXPECT_EQ(scene.camera.distance, 580);
    view.KeyDown(nullptr, 189);
    EXPECT_EQ(scene.camera.distance, 595);
    // Neither the wheel nor the keys take the camera to its target or past it: the distance stops
    // at its small minimum and comes back from there.
    for (int i = 0; i < 80; ++i) view.ZoomIn(nullptr);
    EXPECT_EQ(scene.camera.distance, CScene3DView::kMinCameraDistance);
    for (int32_t key : {33, 107, 187}) {
        view.KeyDown(nullptr, key);
        EXPECT_EQ(scene.camera.distance, CScene3DView::kMinCameraDistance) << key;
    }
    view.ZoomOut(nullptr);
    EXPECT_EQ(scene.camera.distance, 2);
    scene.camera.distance = 1.5;
    view.KeyDown(nullptr, 33);
    EXPECT_EQ(scene.camera.distance, CScene3DView::kMinCameraDistance);
}

TEST_F(Scene3DViewTest, StepsGrowWithTheDistance) {
    const double zoom[][2] = {{9, 1}, {10, 2}, {30, 5}, {100, 10}, {400, 15}, {600, 20}, {800, 40}, {2000, 100}, {-650, 20}};
    for (const auto& z : zoom) EXPECT_EQ(CScene3DView::ZoomStep(z[0]), z[1]) << z[0];
    const double pan[][2] = {{9, 0.1}, {10, 0.25}, {30, 0.5}, {100, 1}, {500, 2}, {1000, 5}};
    for (const auto& p : pan) EXPECT_EQ(CScene3DView::PanStep(p[0]), p[1]) << p[0];
    const double move[][2] = {{299, 0.25}, {300, 1}, {1000, 2}, {3000, 5}};
    for (const auto& m : move) EXPECT_EQ(CScene3DView::MoveStep(m[0]), m[1]) << m[0];
}

TEST_F(Scene3DViewTest, SelectModePicksUnderThePointerAndEmptySpaceGivesTheStage) {
    const int32_t cx = view.OffsetX() + view.sceneImage->width / 2;
    const int32_t cy = view.OffsetY() + view.sceneImage->height / 2;
    list.objects.SetCurrent(0);
    Click(cx, cy);
    EXPECT_EQ(list.objects.GetCurrent(), box);
    EXPECT_EQ(list.objects.CountSelected(), 1);
    Click(5, 20);
    EXPECT_EQ(list.objects.GetCurrentIndex(), 0);
    // Other modes never pick.
    view.mode = CScene3DView::kModeMove;
    Click(cx, cy);
    EXPECT_EQ(list.objects.GetCurrentIndex(), 0);
}

}  // namespace
}  // namespace tavu
