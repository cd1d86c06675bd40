// What the tests of the mesh readers share: one read's outcome, and the faces' corners as text.
#pragma once

#include <cstdint>
#include <string>

#include "scene3d/mesh3d.h"

namespace tavu::testing_util {

struct TMeshRead {
    bool ok = false;
    CVertices3D vertices;
    CMesh3D faces;
    std::string message;
};

// The corners of each face run together, faces apart by a space: "012 0123".
inline std::string Corners(const CMesh3D& mesh) {
    std::string s;
    for (const CFace3D& f : mesh.faces) {
        if (!s.empty()) s += ' ';
        for (int32_t k = 0; k < f.num; ++k) s += std::to_string(f.Corner(k));
    }
    return s;
}

}  // namespace tavu::testing_util
