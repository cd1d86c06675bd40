// The mesh the 3D benchmarks draw: a rolling terrain of square cells, two triangles each, cut to the
// wanted number of faces (100,000 faces take 224 x 224 cells, less a few). Header-only, for
// benchmarks.
#pragma once

#include <cmath>
#include <cstdint>

#include "scene3d/mesh3d.h"
#include "scene3d/vertices3d.h"

namespace tavu::benchtools {

inline void BuildTerrainMesh(int32_t cells, int32_t faceCount, CVertices3D* vertices, CMesh3D* faces) {
    for (int32_t i = 0; i <= cells; ++i)
        for (int32_t j = 0; j <= cells; ++j)
            vertices->Add(j - cells / 2.0, 4 * std::sin(j * 0.15) * std::cos(i * 0.11), i - cells / 2.0);
    for (int32_t i = 0; i < cells && faces->Count() < faceCount; ++i)
        for (int32_t j = 0; j < cells && faces->Count() < faceCount; ++j) {
            const int32_t a = j + (cells + 1) * i, b = a + 1, c = a + cells + 2, d = a + cells + 1;
            faces->AddTriangle(a, b, c);
            if (faces->Count() < faceCount) faces->AddTriangle(a, c, d);
        }
}

}  // namespace tavu::benchtools
