// The builders of 3D objects and scenes that the readers and the 3D editor use.
#include <cmath>

#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"

namespace tavu {

// The indices are stored unchecked and the normal is not computed here; ComputeNormals needs the
// vertex list for that. num = 3 tells readers of the face to ignore idx3.
void CMesh3D::AddTriangle(int32_t i0, int32_t i1, int32_t i2) {
    CFace3D face;
    face.num = 3;
    face.idx0 = i0;
    face.idx1 = i1;
    face.idx2 = i2;
    faces.push_back(face);
}

// The corners must go round the outline in order, since their direction decides which way the
// normal points.
void CMesh3D::AddQuad(int32_t i0, int32_t i1, int32_t i2, int32_t i3) {
    CFace3D face;
    face.num = 4;
    face.idx0 = i0;
    face.idx1 = i1;
    face.idx2 = i2;
    face.idx3 = i3;
    faces.push_back(face);
}

void CVertices3D::Add(double x, double y, double z) {
    CVertex3D vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    const double length = std::sqrt(x * x + y * y + z * z);
    // A point at the origin has length 0 and keeps the default direction, which avoids a division
    // by zero.
    if (length > 0) vertex.direction.Set(x / length, y / length, z / length);
    vertices.push_back(vertex);
}

void CObject3D::SetBox(double x, double y, double z) {
    type = kBox;
    box = {x, y, z};
}

void CObject3D::SetCamera(const TCamera3DBlock& block) {
    type = kCamera;
    camera = block;
    // The caller's flag is dropped so that a camera entering a list cannot become a second
    // default; SetDefaultCamera hands out the part.
    camera.defaultCamera = false;
}

void CObject3D::SetMesh(const CVertices3D& list, const CMesh3D& faceList, double x, double y, double z) {
    type = kMesh;
    vertices.Assign(list);
    faces.Assign(faceList);
    TMesh3DBlock& m = mesh;
    // The bounds come from the object's own copy of the vertices, and must be known before the
    // scales below.
    vertices.GetBounds(&m.minX, &m.maxX, &m.minY, &m.maxY, &m.minZ, &m.maxZ);
    m.sizeX = x;
    m.sizeY = y;
    m.sizeZ = z;
    // Scale is wanted size over actual extent: 10 over a width of 2 gives 5. An axis without
    // extent, or an empty list, keeps 1.
    m.scaleX = m.maxX > m.minX ? x / (m.maxX - m.minX) : 1.0;
    m.scaleY = m.maxY > m.minY ? y / (m.maxY - m.minY) : 1.0;
    m.scaleZ = m.maxZ > m.minZ ? z / (m.maxZ - m.minZ) : 1.0;
}

void CObject3D::SetPlane(double x, double z, int32_t divX, int32_t divZ) {
    type = kPlane;
    plane = {x, z, divX, divZ};
}

void CObject3D::SetRoof(double x, double y, double z, double m) {
    type = kRoof;
    roof = {x, y, z, m};
}

void CObject3D::SetStairway(double x, double y, double z, int32_t n) {
    type = kStairway;
    stairway = {x, y, z, n};
}

void CObjects3DList::LeaveCamera() {
    const CObject3D* current = objects.GetCurrent();
    if (current && current->type == CObject3D::kCamera) objects.SetCurrent(0);
}

TCamera3DBlock CScene3D::InitCamera() {
    const CCamera3D fresh;
    // The values are matched to the block by position, so their order must follow its fields.
    return {fresh.ax, fresh.ay, fresh.az, fresh.distance, fresh.rx, fresh.ry, fresh.rz, fresh.angle, false};
}

}  // namespace tavu
