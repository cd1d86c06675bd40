// The quarter turns, the half turn and the two mirrors of the whole canvas, applied to one
// object: the canvas rotation of the document runs one of them on every object of every vector
// layer with the canvas size from before the turn.
#include <utility>

#include "image/image_flip.h"
#include "image/point_turns.h"
#include "image/safe_math.h"
#include "image/tile_flip.h"
#include "vector/manga_vector.h"

namespace tavu {

void CMangaVector::Rotate90CW() {
    TurnWithCanvas(CanvasTurn::kRight);
}
void CMangaVector::Rotate90CCW() {
    TurnWithCanvas(CanvasTurn::kLeft);
}
void CMangaVector::Rotate180() {
    TurnWithCanvas(CanvasTurn::kHalf);
}
void CMangaVector::FlipHorizontal() {
    TurnWithCanvas(CanvasTurn::kMirror);
}
void CMangaVector::FlipVertical() {
    TurnWithCanvas(CanvasTurn::kUpsideDown);
}

void CMangaVector::TurnWithCanvas(CanvasTurn turn) {
    if (!owner) return;
    const double W = owner->width, H = owner->height;
    auto turnPoint = [&](double& x, double& y) {
        CVector2<double> p(x, y);
        switch (turn) {
            case CanvasTurn::kRight:
                RotatePoint90CW(p, H);
                break;
            case CanvasTurn::kLeft:
                RotatePoint90CCW(p, W);
                break;
            case CanvasTurn::kHalf:
                RotatePoint180(p, W, H);
                break;
            case CanvasTurn::kMirror:
                FlipPointHorizontal(p, W);
                break;
            case CanvasTurn::kUpsideDown:
                FlipPointVertical(p, H);
                break;
        }
        x = p.x;
        y = p.y;
    };
    const bool quarter = turn == CanvasTurn::kRight || turn == CanvasTurn::kLeft;
    const bool image = prop.kind == TMangaVectorProp::kImage;

    if (prop.IsPointListKind()) {
        for (CVector2<double>& p : points) turnPoint(p.x, p.y);
    } else if (prop.IsStrokeKind()) {
        for (CStrokePoint& p : strokePoints) turnPoint(p.x, p.y);
    }

    if (prop.IsRectKind()) {
        // The displayed extent: a placed image covers its raster times its display factor on
        // each axis. A quarter turn puts the old height along x, so the new left edge comes from
        // the height's own factor, and the zooms change axes with the raster; otherwise an image
        // zoomed unevenly would come out stretched the wrong way.
        const double fx = GetDisplayFactorX(), fy = GetDisplayFactorY();
        const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
        const int32_t iw = rect.width, ih = rect.height;
        switch (turn) {
            case CanvasTurn::kRight:
                rect.Set(TruncToInt32(H - (h * fy + y)), TruncToInt32(x), ih, iw);
                break;
            case CanvasTurn::kLeft:
                rect.Set(TruncToInt32(y), TruncToInt32(W - (w * fx + x)), ih, iw);
                break;
            case CanvasTurn::kHalf:
                rect.Set(TruncToInt32(W - (w * fx + x)), TruncToInt32(H - (h * fy + y)), iw, ih);
                break;
            case CanvasTurn::kMirror:
                rect.Set(TruncToInt32(W - (w * fx + x)), rect.y, iw, ih);
                break;
            case CanvasTurn::kUpsideDown:
                rect.Set(rect.x, TruncToInt32(H - (h * fy + y)), iw, ih);
                break;
        }
        if (image && quarter) std::swap(prop.zoomx, prop.zoomy);
    }

    if (image) {
        // All three grids turn, so whichever depth the raster has stays in step with rect.
        switch (turn) {
            case CanvasTurn::kRight:
                tiles32.RotateRight(nullptr);
                tiles8.RotateRight(nullptr);
                tiles1.RotateRight(nullptr);
                break;
            case CanvasTurn::kLeft:
                tiles32.RotateLeft(nullptr);
                tiles8.RotateLeft(nullptr);
                tiles1.RotateLeft(nullptr);
                break;
            case CanvasTurn::kHalf:
                tiles32.Rotate180(nullptr);
                tiles8.Rotate180(nullptr);
                tiles1.Rotate180(nullptr);
                break;
            case CanvasTurn::kMirror:
                FlipTilesHorizontal32(&tiles32, nullptr);
                FlipTilesHorizontal8(&tiles8, nullptr);
                FlipTilesHorizontal1(&tiles1, nullptr);
                break;
            case CanvasTurn::kUpsideDown:
                FlipTilesVertical32(&tiles32, nullptr);
                FlipTilesVertical8(&tiles8, nullptr);
                FlipTilesVertical1(&tiles1, nullptr);
                break;
        }
        // The reduced levels and both thumbnails come again from the turned raster.
        RebuildMipmaps();
    }

    for (int32_t i = 0; i < fills.fills.count; ++i) {
        CFillerInfo* f = fills.fills.items[i];
        switch (turn) {
            case CanvasTurn::kRight:
                f->Rotate90CW(H);
                break;
            case CanvasTurn::kLeft:
                f->Rotate90CCW(W);
                break;
            case CanvasTurn::kHalf:
                f->Rotate180(W, H);
                break;
            case CanvasTurn::kMirror:
                f->FlipHorizontal(W);
                break;
            case CanvasTurn::kUpsideDown:
                f->FlipVertical(H);
                break;
        }
    }

    if (image) return;
    switch (turn) {
        case CanvasTurn::kRight:
            thumbnail.Rotate90CW(nullptr);
            thumbnailMask.RotateRight(nullptr);
            break;
        case CanvasTurn::kLeft:
            thumbnail.RotateLeft(nullptr);
            thumbnailMask.RotateLeft(nullptr);
            break;
        case CanvasTurn::kHalf:
            thumbnail.Rotate180(nullptr);
            thumbnailMask.Rotate180(nullptr);
            break;
        case CanvasTurn::kMirror:
            FlipImageHorizontal32(&thumbnail, nullptr);
            FlipImageHorizontal8(&thumbnailMask, nullptr);
            break;
        case CanvasTurn::kUpsideDown:
            FlipImageVertical32(&thumbnail, nullptr);
            FlipImageVertical8(&thumbnailMask, nullptr);
            break;
    }
}

}  // namespace tavu
