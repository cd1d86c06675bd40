// The fill list of a vector object: a base colour under a stack of at most 32 fills, drawn in
// index order. The scan converters ask it for the colour of every pixel they draw when a polygon
// is filled with the list instead of a plain colour.
#pragma once

#include <cstdint>

#include "document/filler_info.h"
#include "image/class_array.h"

namespace tavu {

class CFiller {
public:
    // The fills, index 0 drawn first; the current index starts at 0.
    class_array<CFillerInfo, 32> fills;
    // The colour under all fills; opaque white for a new list.
    uint32_t baseColor = 0xFFFFFFFF;

    CFiller();
    ~CFiller();
    CFiller(const CFiller&) = delete;
    CFiller& operator=(const CFiller&) = delete;

    // The colour 0xAARRGGBB of the list at canvas pixel (x, y): the base colour with every
    // visible fill composited over it in list order. Changes nothing and never fails.
    uint32_t GetColorAt(int32_t x, int32_t y) const;
};

}  // namespace tavu
