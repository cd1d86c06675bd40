#include "scene3d/objects3d_list.h"

#include <gtest/gtest.h>

#include "scene3d/scene3d.h"

using namespace tavu;

TEST(Scene3D, DefaultCameraLooksDownAtTheOrigin) {
    CScene3D scene;
    EXPECT_NEAR(scene.camera.eye.x, 0, 1e-9);
    EXPECT_NEAR(scene.camera.eye.y, 300, 1e-9);
    EXPECT_NEAR(scene.camera.eye.z, -519.6152422706632, 1e-9);
    EXPECT_TRUE(scene.recordGuides);
    EXPECT_FALSE(scene.fadeUnselected);
    EXPECT_TRUE(scene.shadowing);
}

// Copying a scene's camera takes the camera and the two scene switches, nothing else.
TEST(Scene3D, CopyCameraTakesTheCameraAndSwitchesOnly) {
    CScene3D a, b;
    CObjects3DList list;
    a.camera.distance = 100;
    a.camera.ry = 0.5;
    a.camera.UpdateEye();
    a.culling = true;
    a.shadowing = false;
    a.fadeUnselected = true;
    a.viewRect.Set(1, 2, 3, 4);
    b.SetObjectList(&list);
    b.CopyCamera(a);
    EXPECT_EQ(b.camera.distance, 100);
    EXPECT_NEAR(b.camera.eye.x, a.camera.eye.x, 1e-12);
    EXPECT_NEAR(b.camera.eye.z, a.camera.eye.z, 1e-12);
    EXPECT_TRUE(b.culling);
    EXPECT_FALSE(b.shadowing);
    EXPECT_FALSE(b.fadeUnselected);
    EXPECT_TRUE(b.viewRect == NRECT(0, 0, 640, 480));
    EXPECT_EQ(b.objects, &list);
}

TEST(Objects3DList, AssignMakesDeepCopiesWithTheSourcesCurrentObjectSelected) {
    CObjects3DList src;
    for (int i = 0; i < 3; ++i) {
        CObject3D* o = src.AddObject(nullptr);
        ASSERT_NE(o, nullptr);
        o->type = CObject3D::kPlane;
        o->stage = i == 1;
        o->name = std::string(1, char('a' + i));
        CVertex3D v;
        v.y = i;
        o->vertices.AddCopy(v);
    }
    EXPECT_EQ(src.objects.GetCurrentIndex(), 2);
    EXPECT_EQ(src.objects.CountSelected(), 1);
    src.objects.SetCurrent(0);
    src.boxCount = 7;

    CObjects3DList copy;
    copy.AddObject(nullptr);
    copy.Assign(&src);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.boxCount, 7);
    EXPECT_EQ(copy.objects.GetCurrentIndex(), 0);
    EXPECT_TRUE(copy.objects.IsSelected(0));
    EXPECT_EQ(copy.objects.CountSelected(), 1);
    EXPECT_TRUE(copy.objects.Get(1)->stage);
    EXPECT_EQ(copy.objects.Get(2)->name, "c");
    src.objects.Get(2)->vertices.vertices[0].y = 99;
    EXPECT_EQ(copy.objects.Get(2)->vertices.vertices[0].y, 2);
    // One vertex: no long or short axis, every extent flat.
    EXPECT_EQ(copy.objects.Get(2)->vertices.longAxis, -1);
    EXPECT_EQ(copy.objects.Get(2)->vertices.flatAxis, 2);

    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.boxCount, 0);
}
