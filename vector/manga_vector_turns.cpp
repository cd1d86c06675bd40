// Moves and whole-canvas turns and mirrors of a vector object, used when a layer is cropped or
// the canvas is turned or mirrored. The fills move with the object; their turns come with the
// fill transforms.
#include <cmath>

#include "document/image_flip.h"
#include "document/manga_engine.h"
#include "document/tile_flip.h"
#include "vector/manga_vector.h"

namespace tavu {

namespace {

enum class ETurn { kRight, kLeft, kHalf, kMirrorX, kMirrorY };

// A point of the canvas W x H after the turn.
void TurnPoint(ETurn turn, double w, double h, double* x, double* y) {
    const double px = *x, py = *y;
    switch (turn) {
        case ETurn::kRight:
            *x = h - py;
            *y = px;
            break;
        case ETurn::kLeft:
            *x = py;
            *y = w - px;
            break;
        case ETurn::kHalf:
            *x = w - px;
            *y = h - py;
            break;
        case ETurn::kMirrorX:
            *x = w - px;
            break;
        case ETurn::kMirrorY:
            *y = h - py;
            break;
    }
}

int32_t Trunc(double v) {
    return int32_t(std::trunc(v));
}

template <class TGrid>
void TurnGrid(TGrid* grid, ETurn turn, bool (*flipX)(TGrid*, TProgressCallback),
              bool (*flipY)(TGrid*, TProgressCallback)) {
    switch (turn) {
        case ETurn::kRight:
            grid->RotateRight(nullptr);
            break;
        case ETurn::kLeft:
            grid->RotateLeft(nullptr);
            break;
        case ETurn::kHalf:
            grid->Rotate180(nullptr);
            break;
        case ETurn::kMirrorX:
            flipX(grid, nullptr);
            break;
        case ETurn::kMirrorY:
            flipY(grid, nullptr);
            break;
    }
}

void TurnImages(CImage32* image32, CImage8* image8, ETurn turn) {
    switch (turn) {
        case ETurn::kRight:
            image32->Rotate90CW(nullptr);
            image8->RotateRight(nullptr);
            break;
        case ETurn::kLeft:
            image32->RotateLeft(nullptr);
            image8->RotateLeft(nullptr);
            break;
        case ETurn::kHalf:
            image32->Rotate180(nullptr);
            image8->Rotate180(nullptr);
            break;
        case ETurn::kMirrorX:
            FlipImageHorizontal32(image32, nullptr);
            FlipImageHorizontal8(image8, nullptr);
            break;
        case ETurn::kMirrorY:
            FlipImageVertical32(image32, nullptr);
            FlipImageVertical8(image8, nullptr);
            break;
    }
}

void Turn(CMangaVector* v, ETurn turn) {
    const double w = v->owner ? v->owner->width : 0, h = v->owner ? v->owner->height : 0;
    if (v->prop.IsPointListKind()) {
        for (CVector2<double>& p : v->points) TurnPoint(turn, w, h, &p.x, &p.y);
    } else if (v->prop.IsStrokeKind()) {
        for (CStrokePoint& p : v->strokePoints) TurnPoint(turn, w, h, &p.x, &p.y);
    } else if (v->prop.IsRectKind()) {
        const bool image = v->prop.kind == 11;
        const double fx = image ? v->prop.zoomx : 1.0, fy = image ? v->prop.zoomy : 1.0;
        const double x = v->rect.x, y = v->rect.y, rw = v->rect.width, rh = v->rect.height;
        switch (turn) {
            case ETurn::kRight:
                v->rect = NRECT(Trunc(h - (rh * fx + y)), Trunc(x), v->rect.height, v->rect.width);
                break;
            case ETurn::kLeft:
                v->rect = NRECT(Trunc(y), Trunc(w - (rw * fx + x)), v->rect.height, v->rect.width);
                break;
            case ETurn::kHalf:
                v->rect.x = Trunc(w - (rw * fx + x));
                v->rect.y = Trunc(h - (rh * fy + y));
                break;
            case ETurn::kMirrorX:
                v->rect.x = Trunc(w - (rw * fx + x));
                break;
            case ETurn::kMirrorY:
                v->rect.y = Trunc(h - (rh * fy + y));
                break;
        }
        if (image) {
            TurnGrid(&v->tiles32, turn, FlipTilesHorizontal32, FlipTilesVertical32);
            TurnGrid(&v->tiles8, turn, FlipTilesHorizontal8, FlipTilesVertical8);
            TurnGrid(&v->tiles1, turn, FlipTilesHorizontal1, FlipTilesVertical1);
            v->mipmap32.ResizeLevels();
            v->mipmap32.RebuildLevels();
            v->mipmap8.ResizeLevels();
            v->mipmap8.RebuildLevels();
            v->mipmap1.ResizeLevels();
            v->mipmap1.RebuildLevels();
            v->UpdateThumbnail();
            return;
        }
    }
    TurnImages(&v->thumbnail, &v->thumbnailMask, turn);
}

}  // namespace

void CMangaVector::Offset(int32_t dx, int32_t dy) {
    if (prop.IsRectKind()) {
        rect.x += dx;
        rect.y += dy;
    } else if (prop.IsPointListKind()) {
        for (CVector2<double>& p : points) {
            p.x += dx;
            p.y += dy;
        }
    } else if (prop.IsStrokeKind()) {
        for (CStrokePoint& p : strokePoints) {
            p.x += dx;
            p.y += dy;
        }
    }
    fills.Offset(dx, dy);
}

void CMangaVector::Rotate90CW() {
    Turn(this, ETurn::kRight);
}
void CMangaVector::Rotate90CCW() {
    Turn(this, ETurn::kLeft);
}
void CMangaVector::Rotate180() {
    Turn(this, ETurn::kHalf);
}
void CMangaVector::FlipHorizontal() {
    Turn(this, ETurn::kMirrorX);
}
void CMangaVector::FlipVertical() {
    Turn(this, ETurn::kMirrorY);
}

}  // namespace tavu
