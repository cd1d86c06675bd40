// The vertex list of one 3D object. Faces index it by position, so the order is the identity of
// a vertex; records are plain and copied as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene3d/vector3.h"

namespace tavu {

struct CVertex3D {
    double x = 0;
    double y = 0;
    double z = 0;
    // The position scaled to length 1 (zero for a vertex at the origin).
    CVector3 direction;
    uint32_t color = 0xff000000;
    double spare0 = 0;
    double spare1 = 0;
};

class CVertices3D {
public:
    std::vector<CVertex3D> vertices;
    // 0 x, 1 y, 2 z, or -1: the axis of the largest extent, of the smallest, and one of zero
    // extent. The renderer spreads division lines by them.
    int32_t longAxis = -1;
    int32_t shortAxis = -1;
    int32_t flatAxis = -1;

    void Clear();
    // Appends a vertex at (x, y, z) with its direction.
    void Add(double x, double y, double z);
    void AddCopy(const CVertex3D& vertex) { vertices.push_back(vertex); }
    int32_t Count() const { return int32_t(vertices.size()); }
    // Null outside 0 .. count - 1.
    CVertex3D* GetVertex(int32_t i);
    const CVertex3D* GetVertex(int32_t i) const;
    // Copies every vertex of the other list in order, then works out the axes again.
    void Assign(const CVertices3D& other);
    // The first vertex sets all six values; an empty list leaves them as they are.
    void GetBounds(double* minX, double* maxX, double* minY, double* maxY, double* minZ, double* maxZ) const;
    void UpdateAxes();
};

}  // namespace tavu
