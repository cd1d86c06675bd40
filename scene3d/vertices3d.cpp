#include "scene3d/vertices3d.h"

#include <cmath>

namespace tavu {

void CVertices3D::Clear() {
    std::vector<CVertex3D>().swap(vertices);
    longAxis = shortAxis = flatAxis = -1;
}

CVertex3D* CVertices3D::GetVertex(int32_t i) {
    return i >= 0 && i < Count() ? &vertices[size_t(i)] : nullptr;
}

const CVertex3D* CVertices3D::GetVertex(int32_t i) const {
    return i >= 0 && i < Count() ? &vertices[size_t(i)] : nullptr;
}

void CVertices3D::Assign(const CVertices3D& other) {
    if (&other == this) return;
    Clear();
    vertices.reserve(other.vertices.size());
    for (const CVertex3D& v : other.vertices) AddCopy(v);
    UpdateAxes();
}

void CVertices3D::GetBounds(double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                            double* maxZ) const {
    if (vertices.empty()) return;
    const CVertex3D& f = vertices.front();
    *minX = *maxX = f.x;
    *minY = *maxY = f.y;
    *minZ = *maxZ = f.z;
    for (const CVertex3D& v : vertices) {
        if (v.x < *minX) *minX = v.x;
        if (v.x > *maxX) *maxX = v.x;
        if (v.y < *minY) *minY = v.y;
        if (v.y > *maxY) *maxY = v.y;
        if (v.z < *minZ) *minZ = v.z;
        if (v.z > *maxZ) *maxZ = v.z;
    }
}

void CVertices3D::UpdateAxes() {
    longAxis = shortAxis = flatAxis = -1;
    if (vertices.empty()) return;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    GetBounds(&x0, &x1, &y0, &y1, &z0, &z1);
    const double ex = std::fabs(x0 - x1), ey = std::fabs(y0 - y1), ez = std::fabs(z0 - z1);
    // Strict comparisons: a tie for the largest or the smallest extent names no axis.
    if (ex > ey && ex > ez) longAxis = 0;
    if (ey > ex && ey > ez) longAxis = 1;
    if (ez > ex && ez > ey) longAxis = 2;
    if (ex < ey && ex < ez) shortAxis = 0;
    if (ey < ex && ey < ez) shortAxis = 1;
    if (ez < ex && ez < ey) shortAxis = 2;
    if (ex == 0) flatAxis = 0;
    if (ey == 0) flatAxis = 1;
    if (ez == 0) flatAxis = 2;
}

}  // namespace tavu
