// The monitors of the desktop as rectangles, to tell whether a point (a window's centre) lies on
// one of them.
#pragma once

#include <cstdint>
#include <vector>

#include "image/rect.h"

namespace tavu {

class CDisplayList {
public:
    std::vector<NRECT> rects;
    std::vector<uintptr_t> handles;

    void Refresh();
    void Add(const NRECT& rect, uintptr_t handle);
    // True when the list is empty or a rectangle holds the point (right and bottom edges excluded).
    bool ContainsPoint(int32_t x, int32_t y) const;
};

}  // namespace tavu
