// The application's snap and guide settings; every document keeps a pointer to them.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaAlign {
public:
    // 0 none, 1 parallel, 2 XY, 3 3D perspective, 4 radial, 5 circle, 6 curve.
    int8_t snapMode = 0;

    int8_t GetSnapMode() const { return snapMode; }
};

}  // namespace tavu
