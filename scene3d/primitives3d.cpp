// The geometry of the four primitives: a box, a ground plane, a roof and a stairway. The vertex
// order and the corner order of every face are fixed, since the renderer finds the edges it puts
// handles on by face and corner, and the winding makes each normal point out of the solid.
#include <algorithm>

#include "scene3d/mesh3d.h"
#include "scene3d/vertices3d.h"

namespace tavu {

void CVertices3D::BuildBox(double w, double h, double d, uint32_t colour) {
    BuildBoxFromBounds(-w / 2, w / 2, 0, h, -d / 2, d / 2, colour);
}

void CVertices3D::BuildBoxFromBounds(double x0, double x1, double y0, double y1, double z0, double z1,
                                     uint32_t colour) {
    Clear();
    // The top (y1) from the front left corner round, then the bottom (y0) the same way.
    AddVertex(x0, y1, z1, colour, 0, 0);
    AddVertex(x1, y1, z1, colour, 0, 0);
    AddVertex(x1, y1, z0, colour, 0, 0);
    AddVertex(x0, y1, z0, colour, 0, 0);
    AddVertex(x0, y0, z1, colour, 0, 0);
    AddVertex(x1, y0, z1, colour, 0, 0);
    AddVertex(x1, y0, z0, colour, 0, 0);
    AddVertex(x0, y0, z0, colour, 0, 0);
    UpdateAxes();
}

void CVertices3D::BuildPlane(double w, double d, int32_t nx, int32_t nz, uint32_t colour) {
    Clear();
    // No cells gives no grid (a cell width of w / 0 is no coordinate).
    if (nx > 0 && nz > 0 && nx <= kMaxDivisions && nz <= kMaxDivisions) {
        for (int32_t i = 0; i <= nz; ++i)
            for (int32_t j = 0; j <= nx; ++j) AddVertex((w / nx) * j - w / 2, 0, (d / nz) * i - d / 2, colour, 0, 0);
    }
    UpdateAxes();
}

void CVertices3D::BuildRoof(double w, double h, double d, double m, uint32_t colour) {
    Clear();
    const double ridge = (0.5 - m) * d;
    AddVertex(-w / 2, h, ridge, colour, 0, 0);
    AddVertex(w / 2, h, ridge, colour, 0, 0);
    AddVertex(-w / 2, 0, -d / 2, colour, 0, 0);
    AddVertex(w / 2, 0, -d / 2, colour, 0, 0);
    AddVertex(-w / 2, 0, d / 2, colour, 0, 0);
    AddVertex(w / 2, 0, d / 2, colour, 0, 0);
    UpdateAxes();
}

void CVertices3D::BuildStairway(double w, double sh, double sd, int32_t n, uint32_t colour) {
    Clear();
    n = std::min(n, kMaxDivisions);
    for (int32_t i = 0; i < n; ++i) {
        const double y0 = sh * i, y1 = sh * (i + 1), z0 = sd * i, z1 = sd * (i + 1);
        // The riser, facing -z.
        AddVertex(-w / 2, y1, z0, colour, 0, 0);
        AddVertex(w / 2, y1, z0, colour, 0, 0);
        AddVertex(w / 2, y0, z0, colour, 0, 0);
        AddVertex(-w / 2, y0, z0, colour, 0, 0);
        // The tread, facing up.
        AddVertex(-w / 2, y1, z1, colour, 0, 0);
        AddVertex(w / 2, y1, z1, colour, 0, 0);
        AddVertex(w / 2, y1, z0, colour, 0, 0);
        AddVertex(-w / 2, y1, z0, colour, 0, 0);
    }
    UpdateAxes();
}

void CMesh3D::BuildBox() {
    Clear();
    AddQuad(0, 1, 2, 3);  // top
    AddQuad(1, 5, 6, 2);  // right
    AddQuad(3, 2, 6, 7);  // back
    AddQuad(3, 7, 4, 0);  // left
    AddQuad(1, 0, 4, 5);  // front
    AddQuad(4, 7, 6, 5);  // bottom
}

void CMesh3D::BuildPlane(int32_t nx, int32_t nz) {
    Clear();
    if (nx <= 0 || nz <= 0 || nx > CVertices3D::kMaxDivisions || nz > CVertices3D::kMaxDivisions) return;
    for (int32_t i = 0; i < nz; ++i)
        for (int32_t j = 0; j < nx; ++j) {
            const int32_t a = j + (nx + 1) * i;
            AddQuad(a, a + 1, a + nx + 2, a + nx + 1);
        }
}

void CMesh3D::BuildRoof() {
    Clear();
    AddQuad(0, 1, 3, 2);  // back slope
    AddQuad(2, 3, 5, 4);  // base
    AddQuad(1, 0, 4, 5);  // front slope
    AddTriangle(0, 2, 4);  // left gable
    AddTriangle(1, 5, 3);  // right gable
}

void CMesh3D::BuildStairway(int32_t n) {
    Clear();
    n = std::min(n, CVertices3D::kMaxDivisions);
    for (int32_t i = 0; i < n; ++i) {
        AddQuad(8 * i, 8 * i + 1, 8 * i + 2, 8 * i + 3);
        AddQuad(8 * i + 4, 8 * i + 5, 8 * i + 6, 8 * i + 7);
    }
}

}  // namespace tavu
