// The fill list of a vector object: a base colour under a stack of at most 32 fills, drawn in
// index order. Geometry is kept in the object's own coordinates; SetTransform places the list in
// the output (origin and zoom) before it is drawn, and the scan converters then ask it for the
// colour of every pixel they fill.
#pragma once

#include <cstdint>

#include "image/class_array.h"
#include "image/filler_info.h"
#include "image/image32.h"

namespace tavu {

class CFiller {
public:
    static constexpr int32_t kMaxFills = 32;

    // The fills, index 0 drawn first; the current index starts at 0.
    class_array<CFillerInfo, kMaxFills> fills;
    // The colour under all fills; opaque white for a new list.
    uint32_t baseColor = 0xFFFFFFFF;
    int32_t reserved = 0;
    // Output position of the object's origin and output pixels per object unit, as given to the
    // last SetTransform.
    int32_t originX = 0;
    int32_t originY = 0;
    double scale = 1.0;

    CFiller();
    ~CFiller();
    CFiller(const CFiller&) = delete;
    CFiller& operator=(const CFiller&) = delete;

    // A new fill appended and made current, its index in *index; null, with nothing added, when
    // the list is full.
    CFillerInfo* AddFill(int32_t* index);
    // Appends a visible gradient and resets the transform to origin (0, 0) and scale 1, so the
    // list must be placed again before it is drawn. Null, with nothing changed, when full.
    CFillerInfo* AddGradient(double x0, double y0, uint32_t colorA, double x1, double y1, uint32_t colorB,
                             uint8_t shape, uint8_t wrap, uint8_t fill);
    // The base colour and copies of every fill; the origin and scale are not copied.
    void Assign(const CFiller& other);
    // Stores the output placement and derives every fill's output geometry from it.
    void SetTransform(int32_t x, int32_t y, double s);
    // Moves the gradient points of every fill (object coordinates).
    void Offset(double dx, double dy);

    // The colour 0xAARRGGBB at output pixel (x, y): the base colour with every visible fill
    // composited over it in list order.
    uint32_t GetColorAt(int32_t x, int32_t y) const;
    // row is the first pixel of output row y; pixels firstX to firstX + count - 1 get their colour.
    void FillRow(uint32_t* row, int32_t y, int32_t firstX, int32_t count) const;
    void FillImage(CImage32* image) const;
    // The rectangle clipped to the image; false when nothing of it is left.
    bool FillImageRect(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h) const;
};

}  // namespace tavu
