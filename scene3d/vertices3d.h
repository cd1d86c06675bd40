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
    // The most steps and grid cells a primitive is built with: what the editor offers. A stored
    // scene asking for more is drawn with this many, never with a vertex list the size of a
    // hostile number.
    static constexpr int32_t kMaxDivisions = 1024;

    std::vector<CVertex3D> vertices;
    // 0 x, 1 y, 2 z, or -1: the axis of the largest extent, of the smallest, and one of zero
    // extent. The renderer spreads division lines by them.
    int32_t longAxis = -1;
    int32_t shortAxis = -1;
    int32_t flatAxis = -1;

    void Clear();
    // Appends a vertex at (x, y, z) with its direction, in grey (the vertices of files).
    void Add(double x, double y, double z);
    // The same with the colour and the two spare values given (the primitive builders).
    void AddVertex(double x, double y, double z, uint32_t colour, double spare0, double spare1);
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
    // Mirrors the flagged coordinates inside the bounding box, which stays where it was.
    void Mirror(uint8_t flagX, uint8_t flagY, uint8_t flagZ);
    // A quarter turn about the object origin about each flagged axis, x first, then y, then z.
    // Neither the axes nor the directions are worked out again.
    void RotateQuarter(uint8_t flagX, uint8_t flagY, uint8_t flagZ);

    // The primitives (primitives3d.cpp): each starts from an empty list, gives every vertex the
    // colour and ends with UpdateAxes. A box stands on y = 0 centred in x and z; so does a plane
    // of nx x nz cells, a roof with its ridge at m of the depth, and a stairway of n steps of
    // height sh and depth sd climbing towards +z.
    void BuildBox(double w, double h, double d, uint32_t colour);
    void BuildBoxFromBounds(double x0, double x1, double y0, double y1, double z0, double z1, uint32_t colour);
    void BuildPlane(double w, double d, int32_t nx, int32_t nz, uint32_t colour);
    void BuildRoof(double w, double h, double d, double m, uint32_t colour);
    void BuildStairway(double w, double sh, double sd, int32_t n, uint32_t colour);
};

}  // namespace tavu
