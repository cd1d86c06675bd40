// The 3D geometry kit, the primitives and the objects built from them.
#include "scene3d/object3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "scene3d/matrix4.h"

namespace tavu {
namespace {

constexpr double kPi = std::numbers::pi;

// The tolerance of 1e-9 absorbs rounding from sines, cosines and square roots; pass what to name
// the case when several checks in a row look alike.
void ExpectNear(const CVector3& v, double x, double y, double z, const char* what = "") {
    EXPECT_NEAR(v.x, x, 1e-9) << what;
    EXPECT_NEAR(v.y, y, 1e-9) << what;
    EXPECT_NEAR(v.z, z, 1e-9) << what;
}

// An index the list lacks gives NaN coordinates, and since NaN compares neither near nor equal to
// anything, the check using the point fails instead of dereferencing null.
CVector3 At(const CObject3D& o, int32_t i) {
    const CVertex3D* v = o.vertices.GetVertex(i);
    return v ? CVector3(v->x, v->y, v->z) : CVector3(NAN, NAN, NAN);
}

// These checks fix the conventions the rest of the geometry relies on: points are row vectors, so
// in a product the left matrix acts first. A positive roll has -sin in row 0, column 1, which
// takes +x towards -y.
TEST(Matrix4, RowVectorsWithTheLeftFactorActingFirst) {
    CMatrix4 roll;
    roll.SetRotationAxis(0, 0, 1, 0.3);
    EXPECT_NEAR(roll.m[0][0], std::cos(0.3), 1e-15);
    EXPECT_NEAR(roll.m[0][1], -std::sin(0.3), 1e-15);
    EXPECT_NEAR(roll.m[1][0], std::sin(0.3), 1e-15);
    EXPECT_NEAR(roll.m[1][1], std::cos(0.3), 1e-15);
    EXPECT_NEAR(roll.m[2][2], 1, 1e-15);

    CMatrix4 move, scale;
    move.SetTranslation(1, 2, 3);
    scale.SetScale(2, 2, 2);
    // Moved, then scaled; scaled, then moved.
    ExpectNear(CMatrix4::TransformPoint(move * scale, CVector3(1, 1, 1)), 4, 6, 8);
    // The factors do not commute: here (1, 1, 1) doubles to (2, 2, 2) and then moves by (1, 2, 3),
    // while in the other order the offset is doubled too.
    ExpectNear(CMatrix4::TransformPoint(scale * move, CVector3(1, 1, 1)), 3, 4, 5);
    // A direction takes the scale but not the translation, so the offset (1, 2, 3) leaves no
    // trace.
    ExpectNear(CMatrix4::TransformDirection(scale * move, CVector3(1, 1, 1)), 2, 2, 2);

    // An object turned a quarter about the vertical, then rolled a quarter about its own z axis
    // (now lying along -x), then moved.
    CMatrix4 place;
    // For points the roll acts first, then the turn about y, then the move. Local (0, 1, 0) rolls
    // to (1, 0, 0), turns to (0, 0, 1) and lands at (10, 0, 1); with the two rotations swapped it
    // would end at (11, 0, 0).
    place.SetObjectTransform(CVector3(10, 0, 0), 0, kPi / 2, kPi / 2);
    ExpectNear(CMatrix4::TransformPoint(place, CVector3(0, 0, 1)), 9, 0, 0, "z axis");
    ExpectNear(CMatrix4::TransformPoint(place, CVector3(0, 1, 0)), 10, 0, 1, "y axis");
    CMatrix4 scaled;
    scaled.SetObjectTransformScaled(CVector3(), 0, 0, 0, 2, 3, 4);
    ExpectNear(CMatrix4::TransformPoint(scaled, CVector3(1, 1, 1)), 2, 3, 4);

    CVector3 v(0, 0, 1);
    v.RotateX(-kPi / 6);
    v.RotateY(0.5);
    // RotateX takes (0, 0, 1) to (0, -0.5, 0.866), and RotateY then splits the 0.866 between -x
    // and +z, giving about (-0.415, -0.5, 0.760). Both angles have the same sense as in the
    // matrices.
    ExpectNear(v, -std::cos(-kPi / 6) * std::sin(0.5), std::sin(-kPi / 6), std::cos(-kPi / 6) * std::cos(0.5));
    CVector3 zero;
    // A zero vector has no direction to stretch, so it must stay zero rather than become NaN
    // through a division by its length.
    zero.SetLength(5);
    ExpectNear(zero, 0, 0, 0);
}

TEST(Vertices3D, AxesBoundsMirrorAndQuarterTurns) {
    struct Case {
        const char* what;
        std::vector<CVector3> points;
        int32_t longAxis, shortAxis, flatAxis;
    };
    // An axis of -1 means there is none. Equal extents give neither a longest nor a shortest axis,
    // and a flat axis is one of zero extent. A single vertex is flat along all three, and the
    // answer is then 2.
    const Case cases[] = {
        {"empty", {}, -1, -1, -1},
        {"one vertex", {{1, 2, 3}}, -1, -1, 2},
        {"cube", {{0, 0, 0}, {5, 5, 5}}, -1, -1, -1},
        {"flat grid", {{-150, 0, -50}, {150, 0, 50}}, 0, 1, 1},
        {"tall", {{0, 0, 0}, {1, 9, 2}}, 1, 0, -1},
    };
    for (const Case& c : cases) {
        CVertices3D list;
        for (const CVector3& p : c.points) list.Add(p.x, p.y, p.z);
        // Adding points does not refresh the axes, so this call has to follow the last Add.
        list.UpdateAxes();
        EXPECT_EQ(list.longAxis, c.longAxis) << c.what;
        EXPECT_EQ(list.shortAxis, c.shortAxis) << c.what;
        EXPECT_EQ(list.flatAxis, c.flatAxis) << c.what;
    }

    CVertices3D list;
    list.Add(0, 0, 0);
    EXPECT_EQ(list.vertices[0].color, 0xff808080u);
    // The origin has no direction from the centre, so its direction stays the zero vector.
    ExpectNear(list.vertices[0].direction, 0, 0, 0);
    list.Add(2, 0, 0);
    list.Add(3, 1, 0);
    list.Add(10, 4, 0);
    ExpectNear(list.vertices[2].direction, 3 / std::sqrt(10.0), 1 / std::sqrt(10.0), 0);
    // The mirror runs about the middle of the bounds, not about the origin: x becomes 0 + 10 - x,
    // so 2 goes to 8 and 3 to 7, and the list keeps its bounds of 0 to 10.
    list.Mirror(1, 0, 0);
    EXPECT_EQ(list.vertices[0].x, 10);
    EXPECT_EQ(list.vertices[1].x, 8);
    EXPECT_EQ(list.vertices[2].x, 7);
    EXPECT_EQ(list.vertices[2].y, 1);
    double x0, x1, y0, y1, z0, z1;
    list.GetBounds(&x0, &x1, &y0, &y1, &z0, &z1);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 10);

    CVertices3D turned;
    turned.Add(1, 2, 3);
    // About x, (y, z) becomes (-z, y), which turns (2, 3) into (-3, 2). Quarter turns only swap
    // and negate coordinates.
    turned.RotateQuarter(1, 0, 0);
    ExpectNear(CVector3(turned.vertices[0].x, turned.vertices[0].y, turned.vertices[0].z), 1, -3, 2);
    turned.RotateQuarter(0, 1, 1);
    // About y: (x, z) -> (-z, x); then about z: (x, y) -> (-y, x).
    ExpectNear(CVector3(turned.vertices[0].x, turned.vertices[0].y, turned.vertices[0].z), 3, -2, 1);
}

TEST(Mesh3D, NormalsAndWindings) {
    CVertices3D list;
    list.Add(-1, 1, 1);
    list.Add(1, 1, 1);
    list.Add(1, 1, -1);
    list.Add(-1, 1, -1);
    CMesh3D mesh;
    // Seen from above the corners run anticlockwise, which makes the normal point up, to +y.
    mesh.AddQuad(0, 1, 2, 3);
    mesh.AddTriangle(0, 1, 2);
    // A triangle has no use for idx3; the odd value shows below whether flipping leaves that slot
    // alone.
    mesh.faces[1].idx3 = 77;
    mesh.AddTriangle(0, 1, 9);  // names a vertex the list lacks
    mesh.ComputeNormals(list);
    ExpectNear(mesh.faces[0].normal, 0, 1, 0);
    // A face with a missing vertex gets a zero normal, and ComputeNormals does not read past the
    // list.
    ExpectNear(mesh.faces[2].normal, 0, 0, 0);
    EXPECT_FALSE(mesh.IndicesBelow(list.Count()));

    const CMesh3D before = mesh;
    // Flipping reverses just the corners in use: the quad 0, 1, 2, 3 becomes 3, 2, 1, 0 and the
    // triangle 0, 1, 2 becomes 2, 1, 0. A second flip therefore restores every index.
    mesh.FlipFaces();
    EXPECT_EQ(mesh.faces[0].idx1, 3);
    EXPECT_EQ(mesh.faces[0].idx3, 1);
    EXPECT_EQ(mesh.faces[1].idx0, 2);
    EXPECT_EQ(mesh.faces[1].idx2, 0);
    EXPECT_EQ(mesh.faces[1].idx3, 77);
    mesh.FlipFaces();
    for (size_t i = 0; i < mesh.faces.size(); ++i)
        for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(mesh.faces[i].Corner(k), before.faces[i].Corner(k));
}

// Every face of a closed primitive has a normal pointing away from the solid's middle.
void ExpectNormalsOutward(const CObject3D& o, const CVector3& middle) {
    // The mean of a face's corners minus the middle points out of a convex solid, so a positive
    // dot product with the normal proves the winding. The middle passed in has to lie inside the
    // solid.
    for (const CFace3D& f : o.faces.faces) {
        CVector3 centre;
        for (int32_t k = 0; k < f.num; ++k) centre.Add(At(o, f.Corner(k)));
        centre.Scale(1.0 / f.num);
        const CVector3 out = centre - middle;
        EXPECT_GT(out.x * f.normal.x + out.y * f.normal.y + out.z * f.normal.z, 0);
        EXPECT_NEAR(f.normal.Length(), 1, 1e-12);
    }
}

TEST(Object3D, PrimitivesBuildTheirGeometryFromTheirBlocks) {
    CObject3D box;
    // The colour is set before the geometry is built, because vertices take it during the build.
    box.color = 0xff123456;
    box.SetBox(100, 100, 100);
    ASSERT_EQ(box.vertices.Count(), 8);
    ASSERT_EQ(box.faces.Count(), 6);
    ExpectNear(box.faces.faces[0].normal, 0, 1, 0, "top");
    ExpectNear(box.faces.faces[5].normal, 0, -1, 0, "bottom");
    EXPECT_EQ(box.vertices.longAxis, -1);
    EXPECT_EQ(box.vertices.shortAxis, -1);
    EXPECT_EQ(box.vertices.vertices[3].color, 0xff123456u);
    // The box stands on y = 0 and reaches 100, so its middle is at height 50, not at the origin.
    ExpectNormalsOutward(box, CVector3(0, 50, 0));

    CObject3D plane;
    plane.stage = true;
    plane.SetPlane(360, 273, 1, 1);
    EXPECT_TRUE(plane.IsStage());
    ASSERT_EQ(plane.vertices.Count(), 4);
    // The plane is centred on the origin, with half sizes 180 and 136.5. Its vertices run along x
    // first and then step in z, so a quad round the cell visits vertex 3 before vertex 2.
    ExpectNear(At(plane, 0), -180, 0, -136.5);
    ExpectNear(At(plane, 1), 180, 0, -136.5);
    ExpectNear(At(plane, 2), -180, 0, 136.5);
    ExpectNear(At(plane, 3), 180, 0, 136.5);
    ASSERT_EQ(plane.faces.Count(), 1);
    EXPECT_EQ(plane.faces.faces[0].idx2, 3);
    // A plane's normal points down, the opposite of the box's top face.
    ExpectNear(plane.faces.faces[0].normal, 0, -1, 0);
    // Zero divisions along one side leave no cells, and the vertices of the earlier build must be
    // gone as well.
    plane.SetPlane(10, 10, 0, 1);
    EXPECT_EQ(plane.vertices.Count(), 0);

    CObject3D roof;
    roof.SetRoof(100, 20, 30, 0.5);
    EXPECT_EQ(At(roof, 0).z, 0);
    ExpectNormalsOutward(roof, CVector3(0, 5, 0));
    EXPECT_EQ(roof.faces.faces[3].num, 3);
    roof.SetRoof(100, 20, 30, 0);
    EXPECT_EQ(At(roof, 1).z, 15);

    CObject3D stairs;
    stairs.SetStairway(100, 20, 20, 5);
    // Each of the 5 steps has a riser and a tread of 4 vertices each, none shared: 5 x 8 = 40
    // vertices and 5 x 2 = 10 faces. The last face is the top tread, at height 5 x 20 = 100 and
    // from z = 80 to 100.
    ASSERT_EQ(stairs.vertices.Count(), 40);
    ASSERT_EQ(stairs.faces.Count(), 10);
    const CFace3D& top = stairs.faces.faces[9];
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(At(stairs, top.Corner(k)).y, 100);
    EXPECT_EQ(At(stairs, top.idx0).z, 100);
    EXPECT_EQ(At(stairs, top.idx2).z, 80);
    ExpectNear(top.normal, 0, 1, 0, "tread");
    ExpectNear(stairs.faces.faces[0].normal, 0, 0, -1, "riser");
    // A stored step count beyond what the editor offers builds no more than that.
    stairs.SetStairway(100, 20, 20, 2000000000);
    EXPECT_EQ(stairs.faces.Count(), 2 * CVertices3D::kMaxDivisions);
    // A negative count builds nothing and clears what the previous call built.
    stairs.SetStairway(100, 20, 20, -3);
    EXPECT_EQ(stairs.vertices.Count(), 0);

    // The colour reaches the vertices at the next build only.
    box.color = 0xff00ff00;
    EXPECT_EQ(box.vertices.vertices[0].color, 0xff123456u);
    box.Rebuild();
    EXPECT_EQ(box.vertices.vertices[0].color, 0xff00ff00u);
}

TEST(Object3D, CopiesAndGroundPlacement) {
    CObject3D box;
    box.SetBox(10, 20, 30);
    box.rx = kPi / 2;
    box.px = 4;
    box.name = "b";
    CObject3D copy;
    copy.Assign(&box);
    EXPECT_EQ(copy.name, "b");
    ASSERT_EQ(copy.vertices.Count(), 8);
    for (int32_t i = 0; i < 8; ++i) ExpectNear(At(copy, i), At(box, i).x, At(box, i).y, At(box, i).z);

    // Turned a quarter about x, the box lies on its back; its lowest corner is put on the ground.
    box.PlaceOnGround(0);
    CMatrix4 place;
    place.SetObjectTransform(CVector3(box.px, box.py, box.pz), box.rx, box.ry, box.rz);
    // The lowest corner is found again from the placing matrix, independently of how PlaceOnGround
    // gets its result.
    double lowest = 1e9;
    for (int32_t i = 0; i < 8; ++i) lowest = std::min(lowest, CMatrix4::TransformPoint(place, At(box, i)).y);
    EXPECT_NEAR(lowest, 0, 1e-9);
    EXPECT_NEAR(box.py, 15, 1e-9);

    CObject3D camera;
    // The block claims to be the default camera, and SetCamera drops that claim; the part is given
    // out by the list's SetDefaultCamera.
    camera.SetCamera(TCamera3DBlock{1, 2, 3, 400, 0.1, 0.2, 0.3, 60, true});
    EXPECT_FALSE(camera.camera.defaultCamera);
    EXPECT_FALSE(camera.IsSolid());
    camera.PlaceOnGround(0);
    EXPECT_EQ(camera.py, -999999999.9);

    // A mesh keeps its own lists through a copy; its bounds give its scale.
    CVertices3D points;
    points.Add(0, 0, 0);
    points.Add(4, 0, 2);
    points.Add(4, 8, 2);
    CMesh3D faces;
    faces.AddTriangle(0, 1, 2);
    CObject3D mesh;
    // The points span 4, 8 and 2 units, so a wanted size of 40 each way gives scales of 40 / 4 =
    // 10, 40 / 8 = 5 and 40 / 2 = 20.
    mesh.SetMesh(points, faces, 40, 40, 40);
    EXPECT_EQ(mesh.type, CObject3D::kMesh);
    EXPECT_EQ(mesh.mesh.scaleX, 10);
    EXPECT_EQ(mesh.mesh.scaleY, 5);
    EXPECT_EQ(mesh.mesh.scaleZ, 20);
    mesh.PlaceOnGround(3);
    EXPECT_EQ(mesh.py, 3);
    CObject3D meshCopy;
    meshCopy.Assign(&mesh);
    ASSERT_EQ(meshCopy.faces.Count(), 1);
    ExpectNear(At(meshCopy, 2), 4, 8, 2);
    EXPECT_EQ(meshCopy.mesh.scaleZ, 20);
}

}  // namespace
}  // namespace tavu
