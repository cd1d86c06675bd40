// The canvas that the objects of a vector layer stand on: its size and resolution and the snap
// settings shown over it. The document is one; an object sees no more of its document than this.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaAlign;

class CObjectCanvas {
public:
    // The application's snap settings; not owned.
    CMangaAlign* align;
    int32_t width = 10;
    int32_t height = 10;
    int32_t dpi = 600;

    explicit CObjectCanvas(CMangaAlign* alignSettings = nullptr) : align(alignSettings) {}

    // A value of 0 or below gives 600.
    void SetDpi(int32_t value) { dpi = value > 0 ? value : 600; }
    int32_t GetDpi() const { return dpi; }
};

}  // namespace tavu
