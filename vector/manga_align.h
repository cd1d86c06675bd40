// The application's snap and guide settings; every document keeps a pointer to them.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaSystem;
class CObjectCanvas;

class CMangaAlign {
public:
    // 0 none, 1 parallel, 2 XY, 3 3D perspective, 4 radial, 5 circle, 6 curve.
    int8_t snapMode = 0;

    int8_t GetSnapMode() const { return snapMode; }

    // Rounds a canvas point for shape tools and object snapping: nothing is written without both
    // the alignment state and the settings record, or for a point that is not finite; otherwise
    // the point goes to the nearest whole pixel, halves up.
    // Grid and ruler steps join this rule with the grid settings.
    static void SnapPoint(const CMangaAlign* state, const CMangaSystem* settings,
                          const CObjectCanvas* document, double x, double y, double* outX, double* outY);
};

}  // namespace tavu
