/*
 * Keeps an object's vertices together with three axis indices derived from their bounding box.
 * Vertices built from coordinates pass through AddVertex, which also derives the unit direction,
 * while Assign copies finished records. GetBounds feeds both UpdateAxes and Mirror. Appending does
 * not refresh the axes, so code that fills the list has to call UpdateAxes afterwards, as Assign
 * does.
 */
#include "scene3d/vertices3d.h"

#include <cmath>

namespace tavu {

void CVertices3D::Clear() {
    // Swapping with a temporary gives the memory back, which vector::clear would not do.
    std::vector<CVertex3D>().swap(vertices);
    longAxis = shortAxis = flatAxis = -1;
}

void CVertices3D::Add(double x, double y, double z) {
    AddVertex(x, y, z, 0xff808080, 0, 0);
}

void CVertices3D::AddVertex(double x, double y, double z, uint32_t colour, double spare0, double spare1) {
    CVertex3D vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.direction.Set(x, y, z);
    vertex.direction.SetLength(1);
    vertex.color = colour;
    vertex.spare0 = spare0;
    vertex.spare1 = spare1;
    vertices.push_back(vertex);
}

CVertex3D* CVertices3D::GetVertex(int32_t i) {
    return i >= 0 && i < Count() ? &vertices[size_t(i)] : nullptr;
}

const CVertex3D* CVertices3D::GetVertex(int32_t i) const {
    return i >= 0 && i < Count() ? &vertices[size_t(i)] : nullptr;
}

void CVertices3D::Assign(const CVertices3D& other) {
    // Without this test, Clear would empty the source before it is copied.
    if (&other == this) return;
    Clear();
    vertices.reserve(other.vertices.size());
    for (const CVertex3D& v : other.vertices) AddCopy(v);
    UpdateAxes();
}

void CVertices3D::GetBounds(double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                            double* maxZ) const {
    // Nothing is written for an empty list, so callers set their variables beforehand, as
    // UpdateAxes and Mirror do with zeros.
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
    // Extents 4, 2, 0 give long axis 0 and short axis 2; extents 2, 2, 1 give no long axis and
    // short axis 2.
    const double ex = std::fabs(x0 - x1), ey = std::fabs(y0 - y1), ez = std::fabs(z0 - z1);
    // Strict comparisons: a tie for the largest or the smallest extent names no axis.
    if (ex > ey && ex > ez) longAxis = 0;
    if (ey > ex && ey > ez) longAxis = 1;
    if (ez > ex && ez > ey) longAxis = 2;
    if (ex < ey && ex < ez) shortAxis = 0;
    if (ey < ex && ey < ez) shortAxis = 1;
    if (ez < ex && ez < ey) shortAxis = 2;
    // Later tests overwrite earlier ones, so with several zero extents the highest axis wins: a
    // single vertex yields flat axis 2 and no long or short axis.
    if (ex == 0) flatAxis = 0;
    if (ey == 0) flatAxis = 1;
    if (ez == 0) flatAxis = 2;
}

void CVertices3D::Mirror(uint8_t flagX, uint8_t flagY, uint8_t flagZ) {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    GetBounds(&x0, &x1, &y0, &y1, &z0, &z1);
    for (CVertex3D& v : vertices) {
        // Reflection about the middle of the box: with x from 2 to 6, 3 becomes 5 and the two ends
        // trade places. The extents stay the same, so the axis indices need no update.
        if (flagX) v.x = x1 + x0 - v.x;
        if (flagY) v.y = y1 + y0 - v.y;
        if (flagZ) v.z = z1 + z0 - v.z;
    }
}

void CVertices3D::RotateQuarter(uint8_t flagX, uint8_t flagY, uint8_t flagZ) {
    const double quarter = 1.5707963267948966;
    const double c = std::cos(quarter), s = std::sin(quarter);
    for (CVertex3D& v : vertices) {
        if (flagX) {
            // Both results are computed from the old pair before either is stored. About x, (0, 1,
            // 0) becomes (0, 0, 1) up to rounding, and the next flagged turn starts from that
            // result.
            const double y = v.y * c - v.z * s, z = v.y * s + v.z * c;
            v.y = y;
            v.z = z;
        }
        if (flagY) {
            const double x = v.x * c - v.z * s, z = v.x * s + v.z * c;
            v.x = x;
            v.z = z;
        }
        if (flagZ) {
            const double x = v.x * c - v.y * s, y = v.x * s + v.y * c;
            v.x = x;
            v.y = y;
        }
    }
}

}  // namespace tavu
