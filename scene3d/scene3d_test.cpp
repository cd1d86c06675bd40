// The camera, the projection and the drawing primitives of a scene.
#include "scene3d/scene3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "image/blend_pixel.h"
#include "scene3d/objects3d_list.h"

namespace tavu {
namespace {

TEST(Scene3D, ProjectionWorkedExample) {
    CScene3D scene;
    const CVector3 target = CMatrix4::TransformPoint(scene.GetViewMatrix(), CVector3());
    EXPECT_NEAR(target.x, 0, 1e-9);
    EXPECT_NEAR(target.y, 0, 1e-9);
    EXPECT_NEAR(target.z, 600, 1e-9);

    scene.SetViewRect(NRECT(0, 0, 640, 480));
    EXPECT_DOUBLE_EQ(scene.viewScale, 800);
    EXPECT_NEAR(scene.focal, 1, 1e-15);
    CVector2<double> p = scene.Project(CVector3(0, 0, 600));
    EXPECT_DOUBLE_EQ(p.x, 320);
    EXPECT_DOUBLE_EQ(p.y, 240);
    p = scene.Project(CVector3(6, 3, 600));
    EXPECT_NEAR(p.x, 328, 1e-12);
    EXPECT_NEAR(p.y, 236, 1e-12);
    // The eye plane itself lands on the centre, never on a division by zero.
    p = scene.Project(CVector3(5, 5, 0));
    EXPECT_DOUBLE_EQ(p.x, 320);

    // The roll turns the picture about its centre; a field of view of 60 degrees enlarges it.
    scene.camera.rz = std::numbers::pi / 2;
    scene.camera.angle = 60;
    scene.SetViewRect(NRECT(10, 20, 640, 480));
    p = scene.Project(CVector3(6, 0, 600));
    EXPECT_NEAR(p.x, 330, 1e-9);
    EXPECT_NEAR(p.y, 260 - 8 * std::sqrt(3.0), 1e-9);

    // Degenerate cameras: a field of view of 0 or 180 degrees projects as 90 does, and an empty
    // rectangle puts every point on its corner.
    for (double angle : {0.0, 180.0, -5.0}) {
        scene.camera.angle = angle;
        scene.SetViewRect(NRECT(0, 0, 640, 480));
        EXPECT_EQ(scene.focal, 1.0) << angle;
    }
    scene.SetViewRect(NRECT(7, 9, 0, 0));
    EXPECT_EQ(scene.viewScale, 0);
    p = scene.Project(CVector3(100, 100, 600));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 9);
}

TEST(Scene3D, SegmentsAreCutAtTheNearPlane) {
    CScene3D scene;
    CVector3 a(0, 10, 1), b(4, 20, 3);
    ASSERT_TRUE(scene.ClipSegmentToNear(a, b));
    EXPECT_DOUBLE_EQ(a.x, 2);
    EXPECT_DOUBLE_EQ(a.y, 15);
    EXPECT_DOUBLE_EQ(a.z, 2);
    EXPECT_DOUBLE_EQ(b.z, 3);
    CVector3 c(0, 0, 1), d(0, 0, 1.5);
    EXPECT_FALSE(scene.ClipSegmentToNear(c, d));
    CVector3 e(0, 0, 2), f(1, 1, 9);
    ASSERT_TRUE(scene.ClipSegmentToNear(e, f));
    EXPECT_EQ(e.z, 2);
}

TEST(Scene3D, ModelMatricesAndAxes) {
    CScene3D scene;
    scene.camera.ry = 0.7;
    scene.camera.UpdateEye();
    CObject3D sign;
    sign.SetBox(10, 10, 1);
    sign.ry = 0.2;
    sign.px = 5;
    const CVector3 own = CMatrix4::TransformPoint(scene.GetModelMatrix(sign), CVector3(1, 0, 0));
    EXPECT_NEAR(own.x, 5 + std::cos(0.2), 1e-12);
    sign.billboard = true;
    const CVector3 follows = CMatrix4::TransformPoint(scene.GetModelMatrix(sign), CVector3(1, 0, 0));
    EXPECT_NEAR(follows.x, 5 + std::cos(0.7), 1e-12);
    // The billboard plays no part in the turn as seen by the camera.
    const CVector3 seen = CMatrix4::TransformPoint(scene.GetModelRotationInView(sign), CVector3(1, 0, 0));
    EXPECT_NEAR(seen.x, std::cos(0.2 - 0.7), 1e-12);

    EXPECT_EQ(RemainingAxis(0, 2), 1);
    EXPECT_EQ(RemainingAxis(1, 1), 1);
    EXPECT_EQ(RemainingAxis(2, 1), 0);
    EXPECT_EQ(RemainingAxis(1, 0), 2);
    EXPECT_EQ(DominantAxis(CVector3(0, 0, 0), CVector3(5, 1, 1)), 0);
    EXPECT_EQ(DominantAxis(CVector3(0, 0, 0), CVector3(1, 5, 1)), 1);
    EXPECT_EQ(DominantAxis(CVector3(0, 0, 0), CVector3(5, 5, 1)), 2);

    CObject3D cameraObject;
    cameraObject.SetCamera(TCamera3DBlock{1, 2, 3, 400, 0.1, 0.2, 0.3, 60, true});
    scene.camera.SetFromObject(cameraObject);
    EXPECT_TRUE(scene.camera.EqualsObject(cameraObject));
    EXPECT_NEAR((scene.camera.eye - CVector3(1, 2, 3)).Length(), 400, 1e-9);
    scene.camera.angle = 61;
    EXPECT_FALSE(scene.camera.EqualsObject(cameraObject));
}

// A face straight ahead split into 25 strips: 24 lines, the 10th and the 20th darker.
TEST(Scene3D, DivisionLinesMarkEveryTenth) {
    CScene3D scene;
    scene.SetViewRect(NRECT(0, 0, 640, 480));
    CImage32 image(640, 480);
    image.Fill(0xffffffff);
    const uint32_t colour = 0xff2040ff;
    uint32_t darker = colour;
    BlendPixelNormal(darker, 0xff000000, 32);
    scene.DrawDivisionLines(&image, CVector3(-150, -60, 600), CVector3(150, -60, 600), CVector3(-150, 60, 600),
                            CVector3(150, 60, 600), colour, 25);
    std::vector<int32_t> plain, dark;
    for (int32_t x = 0; x < 640; ++x) {
        if (image.GetPixel(x, 240) == colour) plain.push_back(x);
        if (image.GetPixel(x, 240) == darker) dark.push_back(x);
    }
    EXPECT_EQ(plain.size(), 22u);
    ASSERT_EQ(dark.size(), 2u);
    // Line i of 25 lies at i / 25 of the way across 400 pixels from x = 120.
    EXPECT_NEAR(dark[0], 120 + 400 * 10 / 25, 1);
    EXPECT_NEAR(dark[1], 120 + 400 * 20 / 25, 1);

    // One strip draws nothing; a hostile count is held to the editor's limit.
    image.Fill(0xffffffff);
    scene.DrawDivisionLines(&image, CVector3(-150, -60, 600), CVector3(150, -60, 600), CVector3(-150, 60, 600),
                            CVector3(150, 60, 600), colour, 1);
    EXPECT_TRUE(image.IsFilledWith(0xffffffff));
    scene.DrawDivisionLines(&image, CVector3(-150, -60, 600), CVector3(150, -60, 600), CVector3(-150, 60, 600),
                            CVector3(150, 60, 600), colour, 2000000000);
    EXPECT_FALSE(image.IsFilledWith(0xffffffff));
}

}  // namespace
}  // namespace tavu
