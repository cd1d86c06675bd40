/*
 * Runs the scene editor's list operations on real lists and objects, without windows or images,
 * and checks the resulting sizes, names, counters and selection. LowestY and MakeMesh serve the
 * checks that new objects stand on the ground. Expected numbers are written out by hand instead of
 * being taken from the code under test, so a changed default or preset has to be changed here as
 * well.
 */
#include "scene3d/scene3d_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavu;

namespace {

// The lowest y of the object's corners in the world (its turns are none here).
double LowestY(const CObject3D& o) {
    // An object without corners returns this huge start value, so a shape that was never built
    // fails the ground checks instead of passing as 0.
    double lowest = 1e300;
    for (const CVertex3D& v : o.vertices.vertices) {
        // A mesh keeps its corners in model units and its scale apart, whereas the other kinds
        // have their sizes in the corners already.
        const double scale = o.type == CObject3D::kMesh ? o.mesh.scaleY : 1.0;
        lowest = std::min(lowest, o.py + v.y * scale);
    }
    return lowest;
}

// A mesh whose corners span the given extents, its lowest corner below the origin.
void MakeMesh(double w, double h, double d, CVertices3D* vertices, CMesh3D* faces) {
    // The y values run from -1 to h - 1, so the extent is h but the lowest corner is not at 0. A
    // mesh placed at its origin without being raised would therefore fail the ground check. With h
    // = 0 all four corners lie at -1 and the mesh is flat.
    vertices->Add(0, -1, 0);
    vertices->Add(w, h - 1, 0);
    vertices->Add(0, -1, d);
    vertices->Add(w, -1, d);
    faces->AddTriangle(0, 1, 2);
    faces->AddTriangle(1, 3, 2);
}

}  // namespace

TEST(Scene3DEdit, ANewSceneHoldsOnlyTheStage) {
    CObjects3DList list;
    // The extra object and the count of 7 are leftovers that must disappear; on a fresh list the
    // test could not tell clearing from merely adding a stage.
    list.AddObject(nullptr);
    list.boxCount = 7;
    NewStageScene3D(list);
    // This stops the test on a wrong count, before the current object is dereferenced.
    ASSERT_EQ(list.Count(), 1);
    const CObject3D& stage = *list.objects.GetCurrent();
    EXPECT_TRUE(stage.IsStage());
    EXPECT_EQ(stage.name, "Stage");
    EXPECT_EQ(stage.plane.x, 364);
    EXPECT_EQ(stage.plane.z, 273);
    EXPECT_EQ(stage.divlong, 4);
    EXPECT_EQ(stage.divshort, 3);
    EXPECT_EQ(stage.color, 0xffd0d0d0u);
    EXPECT_DOUBLE_EQ(LowestY(stage), 0);
    EXPECT_EQ(list.boxCount, 0);
}

// Each primitive with its default sizes, an opaque colour and a name counted by type, on the ground.
TEST(Scene3DEdit, PrimitivesStandOnTheGroundNamedByTheirCounters) {
    struct Case {
        int8_t type;
        const char* first;
        const char* second;
        double x, y, z;
    };
    const Case cases[] = {{CObject3D::kBox, "Box1", "Box2", 100, 100, 100},
                          {CObject3D::kPlane, "Plane1", "Plane2", 200, 0, 200},
                          {CObject3D::kRoof, "Roof1", "Roof2", 100, 20, 30},
                          {CObject3D::kStairway, "Stairway1", "Stairway2", 100, 20, 20}};
    for (const Case& c : cases) {
        CObjects3DList list;
        // The stage is itself a plane, so expecting "Plane1" below also shows that it takes no
        // number from the plane counter.
        NewStageScene3D(list);
        // The colour is passed with an alpha of 0, so the expected 0xff12ab34 shows that the alpha
        // was filled in.
        const CObject3D* a = AddPrimitive3D(list, c.type, 0x0012ab34);
        const CObject3D* b = AddPrimitive3D(list, c.type, 0x0012ab34);
        ASSERT_TRUE(a && b);
        // The first object is read after the second was added, so the test relies on the list not
        // moving its objects when it grows.
        EXPECT_EQ(a->name, c.first);
        EXPECT_EQ(b->name, c.second);
        EXPECT_EQ(list.objects.GetCurrent(), b);
        // Two objects were added after the stage, so a count of 1 shows that adding the second
        // deselected the first.
        EXPECT_EQ(list.objects.CountSelected(), 1);
        EXPECT_EQ(a->type, c.type);
        EXPECT_EQ(a->color, 0xff12ab34u);
        EXPECT_NEAR(LowestY(*a), 0, 1e-9) << c.first;
        EXPECT_GT(a->faces.Count(), 0);
        switch (c.type) {
            case CObject3D::kBox:
                EXPECT_EQ(a->box.x, c.x);
                EXPECT_EQ(a->box.y, c.y);
                EXPECT_EQ(a->box.z, c.z);
                break;
            case CObject3D::kPlane:
                EXPECT_EQ(a->plane.x, c.x);
                EXPECT_EQ(a->plane.z, c.z);
                EXPECT_FALSE(a->IsStage());
                break;
            case CObject3D::kRoof:
                EXPECT_EQ(a->roof.y, c.y);
                EXPECT_EQ(a->roof.m, 0.5);
                break;
            default:
                EXPECT_EQ(a->stairway.n, 5);
                EXPECT_EQ(a->stairway.z, c.z);
                break;
        }
    }
    CObjects3DList list;
    // A mesh needs vertices and faces, which this function has no way to receive, so the type is
    // refused and the list must stay empty.
    EXPECT_EQ(AddPrimitive3D(list, CObject3D::kMesh, 0), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(Scene3DEdit, AFullListTakesNothingMore) {
    CObjects3DList list;
    // The list is filled through AddObject itself, which gives no numbered names. The counters are
    // thus still 0, and finding them at 0 at the end shows that the refused calls used none.
    for (int32_t i = 0; i < CObjects3DList::kMaxObjects; ++i) ASSERT_TRUE(list.AddObject(nullptr));
    CVertices3D v;
    CMesh3D f;
    MakeMesh(1, 1, 1, &v, &f);
    EXPECT_EQ(AddPrimitive3D(list, CObject3D::kBox, 0), nullptr);
    EXPECT_EQ(AddMesh3D(list, v, f, "m.obj"), nullptr);
    EXPECT_EQ(AddCamera3D(list, CCamera3D()), nullptr);
    EXPECT_EQ(list.Count(), CObjects3DList::kMaxObjects);
    EXPECT_EQ(list.boxCount, 0);
    EXPECT_EQ(list.cameraCount, 0);
}

// A model 2 wide, 4 high and 1 deep comes in 30 cm high in its proportions; a flat one (no height)
// takes its largest side as the size instead of an endless scale.
TEST(Scene3DEdit, MeshesArriveThirtyCentimetresHighInTheirProportions) {
    CObjects3DList list;
    CVertices3D v;
    CMesh3D f;
    MakeMesh(2, 4, 1, &v, &f);
    const CObject3D* mesh = AddMesh3D(list, v, f, "house.obj");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, "house.obj");
    EXPECT_EQ(mesh->color, 0xff40ff40u);
    EXPECT_DOUBLE_EQ(mesh->mesh.sizeX, 15);
    EXPECT_DOUBLE_EQ(mesh->mesh.sizeY, 30);
    EXPECT_DOUBLE_EQ(mesh->mesh.sizeZ, 7.5);
    // If the height 4 is scaled by 7.5 to reach 30, the corner at -1 comes to -7.5, and the object
    // has to be raised by as much to touch the ground.
    EXPECT_NEAR(LowestY(*mesh), 0, 1e-9);

    CVertices3D flat;
    CMesh3D flatFaces;
    MakeMesh(2, 0, 3, &flat, &flatFaces);
    const CObject3D* floor = AddMesh3D(list, flat, flatFaces, "floor.obj");
    ASSERT_TRUE(floor);
    EXPECT_DOUBLE_EQ(floor->mesh.sizeX, 20);
    EXPECT_DOUBLE_EQ(floor->mesh.sizeZ, 30);
    // Without height there is no ratio to compare the y scale with, so the scales are only
    // required to be finite, which a plain division by the zero extent would not give.
    for (double k : {floor->mesh.scaleX, floor->mesh.scaleY, floor->mesh.scaleZ}) EXPECT_TRUE(std::isfinite(k));

    double size[3];
    // The factor comes from the model's own width of 2 and not from the 15 set on arrival: 60 / 2
    // = 30, hence 4 * 30 = 120 and 1 * 30 = 30.
    MeshSizeFromAxis3D(*mesh, 0, 60, size);
    EXPECT_DOUBLE_EQ(size[0], 60);
    EXPECT_DOUBLE_EQ(size[1], 120);
    EXPECT_DOUBLE_EQ(size[2], 30);
}

TEST(Scene3DEdit, CamerasHoldTheViewAndTheFirstIsTheDefault) {
    CObjects3DList list;
    NewStageScene3D(list);
    CCamera3D camera;
    // Changed values make the comparison with EqualsObject below meaningful; two untouched cameras
    // would match even if nothing had been copied.
    camera.distance = 250;
    camera.ry = 0.5;
    camera.angle = 60;
    const CObject3D* first = AddCamera3D(list, camera);
    const CObject3D* second = AddCamera3D(list, CCamera3D());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "Camera1");
    EXPECT_EQ(second->name, "Camera2");
    EXPECT_TRUE(first->camera.defaultCamera);
    EXPECT_FALSE(second->camera.defaultCamera);
    EXPECT_TRUE(camera.EqualsObject(*first));
    // The stage holds index 0, so the first camera is at 1.
    EXPECT_EQ(list.FindDefaultCamera(), 1);
}

// Conversions keep the shared sizes, the place and the name; other pairs change nothing.
TEST(Scene3DEdit, ConversionsBetweenBoxPlaneAndRoof) {
    struct Case {
        int8_t from, to;
        bool ok;
        double x, y, z;
    };
    const Case cases[] = {
        {CObject3D::kPlane, CObject3D::kBox, true, 200, 1, 150},  {CObject3D::kRoof, CObject3D::kBox, true, 80, 20, 30},
        {CObject3D::kBox, CObject3D::kPlane, true, 60, 0, 40},    {CObject3D::kRoof, CObject3D::kPlane, true, 80, 0, 30},
        {CObject3D::kBox, CObject3D::kRoof, true, 60, 50, 40},    {CObject3D::kPlane, CObject3D::kRoof, true, 200, 10, 150},
        {CObject3D::kStairway, CObject3D::kBox, false, 0, 0, 0}, {CObject3D::kBox, CObject3D::kStairway, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CObject3D o;
        // The object always begins as a box and is reshaped if the case starts from another kind.
        // The kinds have different sizes (60 x 50 x 40, 200 x 150, 80 x 20 x 30), so a conversion
        // reading the wrong kind's sizes would show.
        o.SetBox(60, 50, 40);
        if (c.from == CObject3D::kPlane) o.SetPlane(200, 150, 1, 1);
        if (c.from == CObject3D::kRoof) o.SetRoof(80, 20, 30, 0.25);
        if (c.from == CObject3D::kStairway) o.SetStairway(80, 20, 30, 3);
        o.name = "n";
        o.px = 12;
        o.divlong = 3;
        EXPECT_EQ(ConvertObject3D(o, c.to), c.ok);
        // A refused conversion has to leave the type alone as well as return false.
        EXPECT_EQ(o.type, c.ok ? c.to : c.from);
        EXPECT_EQ(o.name, "n");
        EXPECT_EQ(o.px, 12);
        EXPECT_EQ(o.divlong, 3);
        // The zeros in the refused cases are fillers, not expected sizes.
        if (!c.ok) continue;
        if (c.to == CObject3D::kBox) {
            EXPECT_EQ(o.box.x, c.x);
            EXPECT_EQ(o.box.y, c.y);
            EXPECT_EQ(o.box.z, c.z);
        } else if (c.to == CObject3D::kPlane) {
            EXPECT_EQ(o.plane.x, c.x);
            EXPECT_EQ(o.plane.z, c.z);
            EXPECT_EQ(o.plane.divX, 1);
        } else {
            EXPECT_EQ(o.roof.x, c.x);
            EXPECT_EQ(o.roof.y, c.y);
            EXPECT_EQ(o.roof.z, c.z);
            EXPECT_EQ(o.roof.m, 0.5);
        }
    }
}

TEST(Scene3DEdit, PlaneTemplatesAndTypedCounts) {
    // The presets are repeated here because the table in the source file is local to it; a changed
    // preset must be entered in both places.
    const double sizes[kPlaneTemplateCount3D][4] = {
        {273, 273, 3, 3}, {364, 273, 4, 3}, {364, 364, 4, 4}, {400, 400, 4, 4}, {1600, 1600, 16, 16}};
    for (int32_t i = 0; i < kPlaneTemplateCount3D; ++i) {
        CObject3D o;
        o.SetPlane(10, 10, 1, 1);
        // Marked after SetPlane so that the check below shows the preset leaving the mark in
        // place.
        o.stage = true;
        ASSERT_TRUE(ApplyPlaneTemplate3D(o, i));
        EXPECT_EQ(o.plane.x, sizes[i][0]);
        EXPECT_EQ(o.plane.z, sizes[i][1]);
        EXPECT_EQ(o.divlong, sizes[i][2]);
        EXPECT_EQ(o.divshort, sizes[i][3]);
        EXPECT_TRUE(o.IsStage());
    }
    CObject3D o;
    // 5 equals kPlaneTemplateCount3D and is the first index past the table; -1 tests the other
    // end.
    EXPECT_FALSE(ApplyPlaneTemplate3D(o, 5));
    EXPECT_FALSE(ApplyPlaneTemplate3D(o, -1));
    // 1024 is the value of CVertices3D::kMaxDivisions, so this line must follow if that limit
    // changes. Zero and negative counts rise to 1, the undivided strip for which DrawDivisionLines
    // draws nothing.
    EXPECT_EQ(ClampDivision3D(100000000), 1024);
    EXPECT_EQ(ClampDivision3D(0), 1);
    EXPECT_EQ(ClampDivision3D(-5), 1);
    EXPECT_EQ(ClampDivision3D(7), 7);
}
