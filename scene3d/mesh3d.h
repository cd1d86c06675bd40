// The face list of one 3D object: triangles and quadrilaterals whose corners index the object's
// vertex list, the corner order being the winding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene3d/vector3.h"

namespace tavu {

class CVertices3D;

struct CFace3D {
    // 3 or 4 corners; idx3 counts only for 4.
    int32_t num = 3;
    int32_t idx0 = 0;
    int32_t idx1 = 0;
    int32_t idx2 = 0;
    int32_t idx3 = 0;
    // Unit normal once computed; zero until then.
    CVector3 normal;

    // Corner k (0 to 3).
    int32_t Corner(int32_t k) const { return k == 0 ? idx0 : k == 1 ? idx1 : k == 2 ? idx2 : idx3; }
};

class CMesh3D {
public:
    uint8_t flag = 0;
    std::vector<CFace3D> faces;

    void Clear();
    // A 3-corner and a 4-corner face of the given vertex indices, with a zero normal.
    void AddTriangle(int32_t i0, int32_t i1, int32_t i2);
    void AddQuad(int32_t i0, int32_t i1, int32_t i2, int32_t i3);
    void AddCopy(const CFace3D& face) { faces.push_back(face); }
    int32_t Count() const { return int32_t(faces.size()); }
    // Null outside 0 .. count - 1.
    CFace3D* GetFace(int32_t i);
    const CFace3D* GetFace(int32_t i) const;
    // Copies every face of the other list in order, normals included.
    void Assign(const CMesh3D& other);
    // Each face's unit normal from its first three corners: (P1 - P0) x (P2 - P1), so for the
    // primitives it points out of the solid. A face naming a missing vertex keeps a zero normal.
    void ComputeNormals(const CVertices3D& vertices);
    // Reverses the winding: a triangle swaps its first and last corners, a quadrilateral its
    // second and fourth. Normals are not worked out again.
    void FlipFaces();
    // Every face index below the vertex count: what the readers and the drawing rely on.
    bool IndicesBelow(int32_t vertexCount) const;

    // The faces of the primitives (primitives3d.cpp) over the vertices of the matching
    // CVertices3D builders; each starts from an empty list.
    void BuildBox();
    void BuildPlane(int32_t nx, int32_t nz);
    void BuildRoof();
    void BuildStairway(int32_t n);
};

}  // namespace tavu
