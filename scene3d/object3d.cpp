/*
 * Keeps an object's parameters and its vertex and face lists in step. The setters for primitives
 * store a block and a type, from which Rebuild derives both lists. A mesh cannot be derived that
 * way: its lists are copied in, its bounds measured, and its size kept as scale factors beside
 * unchanged vertices. PlaceOnGround works on whatever lists are present, so the geometry has to be
 * set before it is called.
 */
#include "scene3d/object3d.h"

#include <algorithm>

#include "scene3d/matrix4.h"

namespace tavu {

void CObject3D::Assign(const CObject3D* source) {
    if (!source || source == this) return;
    type = source->type;
    camera = source->camera;
    box = source->box;
    plane = source->plane;
    stage = source->stage;
    roof = source->roof;
    stairway = source->stairway;
    mesh = source->mesh;
    name = source->name;
    px = source->px;
    py = source->py;
    pz = source->pz;
    ry = source->ry;
    rx = source->rx;
    rz = source->rz;
    billboard = source->billboard;
    divlong = source->divlong;
    divshort = source->divshort;
    color = source->color;
    visible = source->visible;
    // Has to follow the copying, as it reads the type, the blocks and the colour. It also empties
    // the lists, so a mesh's geometry can only be copied after it.
    Rebuild();
    if (type == kMesh) {
        vertices.Assign(source->vertices);
        faces.Assign(source->faces);
    }
}

void CObject3D::SetBox(double x, double y, double z) {
    box = {x, y, z};
    type = kBox;
    Rebuild();
}

void CObject3D::SetPlane(double x, double z, int32_t divX, int32_t divZ) {
    plane = {x, z, divX, divZ};
    type = kPlane;
    Rebuild();
}

void CObject3D::SetRoof(double x, double y, double z, double m) {
    roof = {x, y, z, m};
    type = kRoof;
    Rebuild();
}

void CObject3D::SetStairway(double x, double y, double z, int32_t n) {
    stairway = {x, y, z, n};
    type = kStairway;
    Rebuild();
}

void CObject3D::SetCamera(const TCamera3DBlock& block) {
    camera = block;
    camera.defaultCamera = false;
    type = kCamera;
}

void CObject3D::SetMesh(const CVertices3D& list, const CMesh3D& faceList, double x, double y, double z) {
    vertices.Assign(list);
    faces.Assign(faceList);
    TMesh3DBlock& m = mesh;
    // The bounds must be in place before SetMeshSize, which divides by the extents they give.
    vertices.GetBounds(&m.minX, &m.maxX, &m.minY, &m.maxY, &m.minZ, &m.maxZ);
    SetMeshSize(x, y, z);
}

void CObject3D::SetMeshSize(double x, double y, double z) {
    TMesh3DBlock& m = mesh;
    m.sizeX = x;
    m.sizeY = y;
    m.sizeZ = z;
    // An extent from -50 to 100 and a wanted size of 300 give 300 / 150 = 2. The stored bounds are
    // those of the unscaled vertices, so setting a size again replaces the factor and does not
    // multiply it.
    m.scaleX = m.maxX != m.minX ? x / (m.maxX - m.minX) : 1.0;
    m.scaleY = m.maxY != m.minY ? y / (m.maxY - m.minY) : 1.0;
    m.scaleZ = m.maxZ != m.minZ ? z / (m.maxZ - m.minZ) : 1.0;
    type = kMesh;
}

void CObject3D::SetBoxBounds(double x0, double x1, double y0, double y1, double z0, double z1) {
    vertices.Clear();
    faces.Clear();
    // The box block keeps its old values, so a later Rebuild or Assign makes the box of that block
    // and not this outline.
    vertices.BuildBoxFromBounds(x0, x1, y0, y1, z0, z1, color);
    faces.BuildBox();
    type = kBox;
}

void CObject3D::Rebuild() {
    vertices.Clear();
    faces.Clear();
    switch (type) {
        case kBox:
            vertices.BuildBox(box.x, box.y, box.z, color);
            faces.BuildBox();
            break;
        case kPlane:
            vertices.BuildPlane(plane.x, plane.z, plane.divX, plane.divZ, color);
            // The faces refer to vertices by position, so both lists must be built with the same
            // divisions.
            faces.BuildPlane(plane.divX, plane.divZ);
            break;
        case kRoof:
            vertices.BuildRoof(roof.x, roof.y, roof.z, roof.m, color);
            faces.BuildRoof();
            break;
        case kStairway:
            vertices.BuildStairway(stairway.x, stairway.y, stairway.z, stairway.n, color);
            faces.BuildStairway(stairway.n);
            break;
        default:
            break;
    }
    // Comes last because normals need the finished faces and their vertices.
    faces.ComputeNormals(vertices);
}

void CObject3D::PlaceOnGround(double height) {
    // Turned about the origin with no offset, so the object's present height has no influence on
    // the result.
    CMatrix4 turn;
    if (type == kMesh)
        turn.SetObjectTransformScaled(CVector3(), rx, ry, rz, mesh.scaleX, mesh.scaleY, mesh.scaleZ);
    else
        turn.SetObjectTransform(CVector3(), rx, ry, rz);
    double lowest = 999999999.9;
    // Going through the faces leaves out vertices that no face uses. Corners that name no vertex
    // are skipped.
    for (const CFace3D& f : faces.faces) {
        for (int32_t k = 0; k < f.num && k < 4; ++k) {
            const CVertex3D* v = vertices.GetVertex(f.Corner(k));
            if (!v) continue;
            lowest = std::min(lowest, CMatrix4::TransformPoint(turn, CVector3(v->x, v->y, v->z)).y);
        }
    }
    // With the lowest corner at -50 and a height of 0, py becomes 50.
    py = height - lowest;
}

}  // namespace tavu
