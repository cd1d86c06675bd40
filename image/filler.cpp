/*
 * Computes the colour of one output pixel at a time from a base colour and a stack of fills.
 * SetTransform has to run after fills are added or moved and before drawing, because GetColorAt
 * reads the placement derived there. Row, image and rectangle filling all end in GetColorAt and
 * overwrite the pixels instead of blending with them.
 */
#include "image/filler.h"

#include <algorithm>

#include "image/blend_pixel.h"

namespace tavu {

CFiller::CFiller() = default;

// The fills array deletes every fill with its images.
CFiller::~CFiller() = default;

CFillerInfo* CFiller::AddFill(int32_t* index) {
    return fills.AddNew(index);
}

CFillerInfo* CFiller::AddGradient(double x0, double y0, uint32_t colorA, double x1, double y1,
                                  uint32_t colorB, uint8_t shape, uint8_t wrap, uint8_t fill) {
    CFillerInfo* info = AddFill(nullptr);
    if (!info) return nullptr;
    info->kind = CFillerInfo::kGradient;
    info->visible = true;
    TFillerGradient& g = info->gradient;
    g.shape = shape;
    g.wrap = wrap;
    g.fill = fill;
    g.pointA = CVector2<double>(x0, y0);
    g.pointB = CVector2<double>(x1, y1);
    g.colorA = colorA;
    g.colorB = colorB;
    SetTransform(0, 0, 1.0);
    return info;
}

void CFiller::Assign(const CFiller& other) {
    // Without this test, Clear would delete the fills that are about to be copied.
    if (&other == this) return;
    baseColor = other.baseColor;
    fills.Clear();
    for (int32_t i = 0; i < other.fills.count; ++i) {
        CFillerInfo* copy = fills.AddNew(nullptr);
        if (!copy) break;
        copy->Assign(*other.fills.items[i]);
    }
}

void CFiller::SetTransform(int32_t x, int32_t y, double s) {
    originX = x;
    originY = y;
    scale = s;
    for (int32_t i = 0; i < fills.count; ++i) {
        CFillerInfo* f = fills.items[i];
        // Gradients derive their output points from origin and scale; a texture takes only the
        // scale here, as GetColorAt hands it the origin with each sample.
        if (f->kind == CFillerInfo::kGradient)
            f->gradient.SetTransform(x, y, s);
        else if (f->kind == CFillerInfo::kTexture)
            f->texture.SetScale(s);
    }
}

void CFiller::Offset(double dx, double dy) {
    // Moves only the stored points; the output points stay as they were until the next
    // SetTransform.
    for (int32_t i = 0; i < fills.count; ++i) fills.items[i]->gradient.Offset(dx, dy);
}

uint32_t CFiller::GetColorAt(int32_t x, int32_t y) const {
    uint32_t c = baseColor;
    for (int32_t i = 0; i < fills.count; ++i) {
        const CFillerInfo* f = fills.items[i];
        if (!f->visible) continue;
        if (f->kind == CFillerInfo::kGradient) {
            // Shapes above kCircle2 draw nothing. A gradient whose fill is not kFore starts again
            // from its colour A, so it hides the base colour and the fills below it.
            if (f->gradient.shape <= TFillerGradient::kCircle2) f->gradient.BlendInto(c, x, y);
        } else if (f->kind == CFillerInfo::kTexture) {
            if (f->texture.level)
                BlendPixelOver(c, f->texture.SampleAt(x, y, originX, originY), f->texture.opacity);
        }
    }
    return c;
}

void CFiller::FillRow(uint32_t* row, int32_t y, int32_t firstX, int32_t count) const {
    for (int32_t i = 0; i < count; ++i) row[int64_t(firstX) + i] = GetColorAt(firstX + i, y);
}

void CFiller::FillImage(CImage32* image) const {
    FillImageRect(image, 0, 0, image->width, image->height);
}

bool CFiller::FillImageRect(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h) const {
    if (!image || !image->pixels) return false;
    // 64-bit sums keep x + w from overflowing. With x = -10, w = 30 and a width of 100, columns 0
    // to 19 are filled; a negative w leaves nothing and gives false.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, image->width);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, image->height);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int64_t row = y0; row < y1; ++row)
        FillRow(image->pixels + row * image->width, int32_t(row), int32_t(x0), int32_t(x1 - x0));
    return true;
}

}  // namespace tavu
