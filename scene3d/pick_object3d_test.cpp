// Picking: the worked examples of a level camera straight at boxes, whose faces project to
// rectangles with edges on whole pixels.
#include "scene3d/pick_object3d.h"

#include <gtest/gtest.h>

#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"

namespace tavu {
namespace {

// Eye at (0, 0, -600) looking along +z; a 640 x 480 picture, so a point at view depth z lands
// 800 / z pixels from the middle per unit.
struct Level {
    CObjects3DList list;
    CScene3D scene;
    Level() {
        scene.SetObjectList(&list);
        scene.camera.rx = 0;
        scene.camera.UpdateEye();
    }
    // A box whose near face lies at world z = nearZ (view depth nearZ + 600).
    CObject3D* Box(double w, double nearZ, double d) {
        CObject3D* o = list.AddObject(nullptr);
        o->SetBox(w, w, d);
        o->py = -w / 2;
        o->pz = nearZ + d / 2;
        return o;
    }
    int32_t Pick(int32_t x, int32_t y) { return PickObject3D(scene, NRECT(0, 0, 640, 480), x, y); }
};

TEST(PickObject3D, TheNearestFaceUnderThePointWins) {
    Level s;
    // Near face at depth 800: 150 units across are 150 pixels, from x = 245 to 395.
    s.Box(150, 200, 100);
    EXPECT_EQ(s.Pick(320, 240), 0);
    EXPECT_EQ(s.Pick(394, 240), 0);
    EXPECT_EQ(s.Pick(246, 300), 0);
    // On the edge line nothing is inside; beyond it nothing is there.
    EXPECT_EQ(s.Pick(395, 240), -1);
    EXPECT_EQ(s.Pick(400, 240), -1);
    EXPECT_EQ(s.Pick(5, 5), -1);

    // A smaller box in front of it takes the points it covers, wherever it stands in the list.
    CObject3D* front = s.Box(60, -100, 50);
    EXPECT_EQ(s.Pick(320, 240), 1);
    EXPECT_EQ(s.Pick(380, 240), 0);
    s.list.objects.MoveItem(0, 1);
    EXPECT_EQ(s.Pick(320, 240), 0);

    // Hidden objects and cameras are passed over; back faces pick as well as front ones.
    front->visible = false;
    EXPECT_EQ(s.Pick(320, 240), 1);
    s.scene.culling = true;
    EXPECT_EQ(s.Pick(320, 240), 1);

    // Over nothing, the first stage plane answers: a click on empty space selects the ground.
    CObject3D* ground = s.list.AddObject(nullptr);
    ground->stage = true;
    ground->SetPlane(100000, 100000, 1, 1);
    ground->py = -1000;
    CObject3D* second = s.list.AddObject(nullptr);
    second->stage = true;
    second->SetPlane(10, 10, 1, 1);
    EXPECT_EQ(s.Pick(5, 470), 2);
    EXPECT_EQ(s.Pick(320, 240), 1);

    CScene3D alone;
    EXPECT_EQ(PickObject3D(alone, NRECT(0, 0, 640, 480), 320, 240), -1);
}

// A face reaching behind the camera is tested by the part of it in front: its corners behind
// the eye would project mirrored, onto the sky.
TEST(PickObject3D, FacesReachingBehindTheCameraPickByTheirVisiblePart) {
    Level s;
    s.scene.camera.rx = -0.2;
    s.scene.camera.UpdateEye();
    CObject3D* floor = s.list.AddObject(nullptr);
    floor->SetPlane(1600, 1600, 1, 1);
    // The horizon lies at y = 240 - tan(0.2) x 800, about 78: the floor is below it.
    EXPECT_EQ(s.Pick(320, 300), 0);
    EXPECT_EQ(s.Pick(320, 470), 0);
    EXPECT_EQ(s.Pick(320, 20), -1);
    EXPECT_EQ(s.Pick(600, 40), -1);

    // A face whose mean depth is nearer than the near plane is never picked.
    Level t;
    t.Box(400, -599.5, 0.5);
    EXPECT_EQ(t.Pick(320, 240), -1);
}

}  // namespace
}  // namespace tavu
