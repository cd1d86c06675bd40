/*
 * Checks the scene's default camera and camera copying, then the list's rules for copying,
 * deleting, duplicating and leaving a camera. Most list tests fill a list with boxes and cameras
 * named by their index, so a joined string of names shows order and identity at once. Adding makes
 * the newest object current, and tests that need another one call SetCurrent before the operation.
 */
#include "scene3d/objects3d_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "scene3d/scene3d.h"

using namespace tavu;

TEST(Scene3D, DefaultCameraLooksDownAtTheOrigin) {
    CScene3D scene;
    EXPECT_NEAR(scene.camera.eye.x, 0, 1e-9);
    EXPECT_NEAR(scene.camera.eye.y, 300, 1e-9);
    // The eye is 600 from the origin, raised by 30 degrees: 600 x sin 30 = 300 up and 600 x cos 30
    // = 519.615 back along -z.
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
    // The eye is derived from distance and angles, so it has to be updated after they change;
    // otherwise the comparison below would use a stale position.
    a.camera.UpdateEye();
    a.culling = true;
    a.shadowing = false;
    a.fadeUnselected = true;
    a.viewRect.Set(1, 2, 3, 4);
    // The list is attached before the copy, to show that CopyCamera does not replace it with the
    // other scene's, which is null here.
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
    // The three objects cover different ways of copying: a plain plane, a stage plane and a mesh
    // with its own vertices and faces.
    for (int i = 0; i < 3; ++i) {
        CObject3D* o = src.AddObject(nullptr);
        ASSERT_NE(o, nullptr);
        o->name = std::string(1, char('a' + i));
        if (i < 2) {
            o->SetPlane(100, 50, 1, 1);
            o->stage = i == 1;
        } else {
            CVertices3D points;
            CMesh3D faces;
            points.Add(0, 0, 0);
            points.Add(1, 2, 0);
            points.Add(2, 0, 0);
            faces.AddTriangle(0, 1, 2);
            o->SetMesh(points, faces, 10, 10, 10);
        }
    }
    // Adding leaves the newest current and alone selected.
    EXPECT_EQ(src.objects.GetCurrentIndex(), 2);
    EXPECT_EQ(src.objects.CountSelected(), 1);
    // Object 0 is chosen because copying leaves the last object current unless Assign restores the
    // source's choice.
    src.objects.SetCurrent(0);
    src.boxCount = 7;

    CObjects3DList copy;
    // The target starts with an object of its own, which Assign has to remove: the count below is
    // 3, not 4.
    copy.AddObject(nullptr);
    copy.Assign(&src);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.boxCount, 7);
    EXPECT_EQ(copy.objects.GetCurrentIndex(), 0);
    EXPECT_TRUE(copy.objects.IsSelected(0));
    EXPECT_EQ(copy.objects.CountSelected(), 1);
    EXPECT_TRUE(copy.objects.Get(1)->stage);
    EXPECT_EQ(copy.FindStage(), 1);
    // A primitive is built again from its parameters, a mesh's own lists are copied.
    EXPECT_EQ(copy.objects.Get(0)->faces.Count(), 1);
    const CObject3D* mesh = copy.objects.Get(2);
    EXPECT_EQ(mesh->name, "c");
    ASSERT_EQ(mesh->vertices.Count(), 3);
    // The source is changed after the copy; a shared vertex list would show 99 in the copy too.
    src.objects.Get(2)->vertices.vertices[1].y = 99;
    EXPECT_EQ(mesh->vertices.vertices[1].y, 2);
    // The three points all have z = 0, so z is the flat axis. In x they span 2, which gives the
    // scale 10 / 2 = 5.
    EXPECT_EQ(mesh->vertices.flatAxis, 2);
    EXPECT_EQ(mesh->mesh.scaleX, 5);
    // The mesh has no depth: its z scale stays 1 rather than 10 / 0.
    EXPECT_EQ(mesh->mesh.scaleZ, 1);

    copy.Assign(nullptr);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.boxCount, 0);
}

namespace {

// A list of the given types, in order, each named by its index.
void Fill(CObjects3DList& list, std::initializer_list<int8_t> types) {
    for (int8_t type : types) {
        CObject3D* o = list.AddObject(nullptr);
        o->name = std::to_string(list.Count() - 1);
        if (type == CObject3D::kCamera)
            o->SetCamera(TCamera3DBlock{});
        else
            o->SetBox(10, 10, 10);
    }
}

std::string Names(const CObjects3DList& list) {
    std::string names;
    for (int32_t i = 0; i < list.Count(); ++i) names += list.objects.Get(i)->name;
    return names;
}

}  // namespace

TEST(Objects3DList, DeleteKeepsACurrentObjectAndADefaultCamera) {
    CObjects3DList list;
    Fill(list, {CObject3D::kBox, CObject3D::kBox, CObject3D::kBox});
    // The current object is the last one, 2. With nothing after it, the object before it becomes
    // current and is selected.
    list.DeleteCurrent();
    EXPECT_EQ(Names(list), "01");
    EXPECT_EQ(list.objects.GetCurrentIndex(), 1);
    EXPECT_TRUE(list.objects.IsSelected(1));

    CObjects3DList one;
    Fill(one, {CObject3D::kBox});
    one.DeleteCurrent();
    EXPECT_EQ(one.Count(), 0);
    // The stored position of an emptied list is 0, not -1, so it does not tell by itself whether
    // an object exists.
    EXPECT_EQ(one.objects.items.current, 0);
    one.DeleteCurrent();  // nothing to delete

    // Deleting the default camera hands the part to the first camera left; deleting another
    // object leaves it where it is.
    CObjects3DList cams;
    Fill(cams, {CObject3D::kBox, CObject3D::kCamera, CObject3D::kCamera, CObject3D::kCamera});
    cams.SetDefaultCamera(2);
    EXPECT_EQ(cams.FindDefaultCamera(), 2);
    cams.objects.SetCurrent(0);
    // Removing the box at 0 moves the default camera from index 2 to 1; the flag travels with the
    // object.
    cams.DeleteCurrent();
    EXPECT_EQ(cams.FindDefaultCamera(), 1);
    cams.objects.SetCurrent(1);
    // Now the default camera itself goes. The first camera left is at index 0, and two of the
    // three cameras remain.
    cams.DeleteCurrent();
    EXPECT_EQ(cams.FindDefaultCamera(), 0);
    EXPECT_EQ(cams.CountOfType(CObject3D::kCamera), 2);
}

TEST(Objects3DList, DuplicateInsertsTheCopyAfterTheCurrentObject) {
    CObjects3DList list;
    Fill(list, {CObject3D::kBox, CObject3D::kBox, CObject3D::kBox});
    // Object 1 becomes a roof so that the type of the copy proves which object was duplicated.
    list.objects.Get(1)->SetRoof(30, 20, 10, 0.5);
    list.objects.SetCurrent(1);
    int32_t index = -1;
    CObject3D* copy = list.DuplicateCurrent(&index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(index, 2);
    // The copy takes the name too, so "1" appears twice, with the original first.
    EXPECT_EQ(Names(list), "0112");
    EXPECT_EQ(list.objects.GetCurrentIndex(), 2);
    EXPECT_EQ(list.objects.CountSelected(), 1);
    EXPECT_EQ(copy->type, CObject3D::kRoof);
    EXPECT_EQ(copy->faces.Count(), 5);

    // An empty list gets a fresh object and leaves the index alone.
    CObjects3DList empty;
    // An unusual value shows whether the call writes to the index at all.
    index = -7;
    ASSERT_NE(empty.DuplicateCurrent(&index), nullptr);
    EXPECT_EQ(index, -7);
    EXPECT_EQ(empty.objects.Get(0)->type, CObject3D::kNone);

    // A full list refuses.
    CObjects3DList full;
    // AddObject returns null once the list is full, which ends the loop with exactly kMaxObjects
    // objects.
    while (full.AddObject(nullptr)) {
    }
    EXPECT_EQ(full.Count(), CObjects3DList::kMaxObjects);
    EXPECT_EQ(full.DuplicateCurrent(&index), nullptr);
    EXPECT_EQ(full.Count(), CObjects3DList::kMaxObjects);
}

TEST(Objects3DList, ALoadedSceneDoesNotStartOnACamera) {
    CObjects3DList list;
    Fill(list, {CObject3D::kBox, CObject3D::kBox, CObject3D::kCamera});
    // The camera was added last and is current, so this call has to move the choice to object 0
    // and select it alone.
    list.LeaveCamera();
    EXPECT_EQ(list.objects.GetCurrentIndex(), 0);
    EXPECT_EQ(list.objects.CountSelected(), 1);
    EXPECT_TRUE(list.objects.IsSelected(0));
    // A move onto its own place is refused, as is a move to index 1 in a list of one below.
    EXPECT_FALSE(list.objects.MoveItem(0, 0));
    CObjects3DList one;
    Fill(one, {CObject3D::kBox});
    EXPECT_FALSE(one.objects.MoveItem(0, 1));
}
