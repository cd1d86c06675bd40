/*
 * Copies one fill into another and carries a gradient's end points along when its object is
 * scaled, turned or mirrored. Assign fills in just the part that matches the source's kind, so the
 * other part keeps what it held. The point operations write pointA and pointB alone, so values
 * derived from them must be computed again before the fill is drawn.
 */
#include "image/filler_info.h"

#include "image/point_turns.h"

namespace tavu {

void CFillerInfo::Assign(const CFillerInfo& other) {
    if (&other == this) return;
    kind = other.kind;
    visible = other.visible;
    if (kind == kGradient) {
        gradient = other.gradient;
    } else if (kind == kTexture) {
        texture.opacity = other.texture.opacity;
        texture.texture.Copy(other.texture.texture);
        // Reads the texture's pixels, so it has to follow the copy above.
        texture.RebuildPyramid();
        texture.secondImage.Copy(other.texture.secondImage);
        // The source's level points at an image the source owns, so the pointer must not be
        // carried over.
        texture.level = nullptr;
        texture.levelWidth = texture.levelHeight = 0;
    }
}

void CFillerInfo::Scale(double sx, double sy) {
    if (kind != kGradient) return;
    gradient.pointA.x *= sx;
    gradient.pointA.y *= sy;
    gradient.pointB.x *= sx;
    gradient.pointB.y *= sy;
}

void CFillerInfo::Rotate90CW(double h) {
    if (kind != kGradient) return;
    RotatePoint90CW(gradient.pointA, h);
    RotatePoint90CW(gradient.pointB, h);
}

void CFillerInfo::Rotate90CCW(double w) {
    if (kind != kGradient) return;
    RotatePoint90CCW(gradient.pointA, w);
    RotatePoint90CCW(gradient.pointB, w);
}

void CFillerInfo::Rotate180(double w, double h) {
    if (kind != kGradient) return;
    RotatePoint180(gradient.pointA, w, h);
    RotatePoint180(gradient.pointB, w, h);
}

void CFillerInfo::FlipHorizontal(double w) {
    if (kind != kGradient) return;
    FlipPointHorizontal(gradient.pointA, w);
    FlipPointHorizontal(gradient.pointB, w);
}

void CFillerInfo::FlipVertical(double h) {
    if (kind != kGradient) return;
    FlipPointVertical(gradient.pointA, h);
    FlipPointVertical(gradient.pointB, h);
}

}  // namespace tavu
