#include "scene3d/mesh3d.h"

namespace tavu {

void CMesh3D::Clear() {
    std::vector<CFace3D>().swap(faces);
    flag = 0;
}

CFace3D* CMesh3D::GetFace(int32_t i) {
    return i >= 0 && i < Count() ? &faces[size_t(i)] : nullptr;
}

const CFace3D* CMesh3D::GetFace(int32_t i) const {
    return i >= 0 && i < Count() ? &faces[size_t(i)] : nullptr;
}

void CMesh3D::Assign(const CMesh3D& other) {
    if (&other == this) return;
    Clear();
    faces.reserve(other.faces.size());
    for (const CFace3D& f : other.faces) AddCopy(f);
}

}  // namespace tavu
