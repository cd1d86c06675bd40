/*
 * Keeps a list of triangles and quadrilaterals and works out their normals from a separate vertex
 * list. Corner indices are stored unchecked, and IndicesBelow tests them all afterwards. Normals
 * do not follow later changes, so ComputeNormals must run again once vertices move or faces are
 * flipped.
 */
#include "scene3d/mesh3d.h"

#include <utility>

#include "scene3d/vertices3d.h"

namespace tavu {

void CMesh3D::Clear() {
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<CFace3D>().swap(faces);
    flag = 0;
}

void CMesh3D::AddTriangle(int32_t i0, int32_t i1, int32_t i2) {
    CFace3D face;
    face.num = 3;
    face.idx0 = i0;
    face.idx1 = i1;
    face.idx2 = i2;
    faces.push_back(face);
}

void CMesh3D::AddQuad(int32_t i0, int32_t i1, int32_t i2, int32_t i3) {
    CFace3D face;
    face.num = 4;
    face.idx0 = i0;
    face.idx1 = i1;
    face.idx2 = i2;
    face.idx3 = i3;
    faces.push_back(face);
}

// The pointer goes into the vector, so adding a face or calling Clear may leave it dangling.
CFace3D* CMesh3D::GetFace(int32_t i) {
    return i >= 0 && i < Count() ? &faces[size_t(i)] : nullptr;
}

const CFace3D* CMesh3D::GetFace(int32_t i) const {
    return i >= 0 && i < Count() ? &faces[size_t(i)] : nullptr;
}

void CMesh3D::Assign(const CMesh3D& other) {
    // Without this test, Clear would empty the source before it is copied.
    if (&other == this) return;
    Clear();
    faces.reserve(other.faces.size());
    for (const CFace3D& f : other.faces) AddCopy(f);
}

void CMesh3D::ComputeNormals(const CVertices3D& vertices) {
    for (CFace3D& f : faces) {
        const CVertex3D* a = vertices.GetVertex(f.idx0);
        const CVertex3D* b = vertices.GetVertex(f.idx1);
        const CVertex3D* c = vertices.GetVertex(f.idx2);
        // Zeroed before the test, so a face with a missing vertex does not keep an old normal.
        f.normal = CVector3();
        if (!a || !b || !c) continue;
        f.normal = TriangleNormal(CVector3(a->x, a->y, a->z), CVector3(b->x, b->y, b->z), CVector3(c->x, c->y, c->z));
        f.normal.SetLength(1);
    }
    flag = 0;
}

void CMesh3D::FlipFaces() {
    for (CFace3D& f : faces) {
        // Corners 0 1 2 become 2 1 0, and 0 1 2 3 become 0 3 2 1.
        if (f.num == 3)
            std::swap(f.idx0, f.idx2);
        else if (f.num == 4)
            std::swap(f.idx1, f.idx3);
    }
}

bool CMesh3D::IndicesBelow(int32_t vertexCount) const {
    for (const CFace3D& f : faces) {
        if (f.num != 3 && f.num != 4) return false;
        for (int32_t k = 0; k < f.num; ++k)
            if (f.Corner(k) < 0 || f.Corner(k) >= vertexCount) return false;
    }
    return true;
}

}  // namespace tavu
