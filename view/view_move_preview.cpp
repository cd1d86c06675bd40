// Moving selected pixels and the free transform show their result live: the pixels are lifted
// into floating grids (with reduced levels for every display scale), an unmasked copy of the area
// is kept to restore the layer, and the compositors draw the floating pixels over the active layer.
// The commands that commit restore the layer first, so the undo step sees it as it was.
#include <cmath>

#include "document/manga_engine.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"
#include "support/key_down.h"
#include "view/manga_view.h"

namespace tavu {

namespace {
constexpr int8_t kCopyMode = 0;
constexpr int8_t kOrMode = 2;
constexpr int8_t kEraseMode = 7;
constexpr int8_t kKeepMode = 11;
constexpr int8_t kAlphaDownMode = 21;
constexpr int8_t kAlphaKeepMode = 22;

TBltInfo8 Op8(int8_t mode) {
    TBltInfo8 op;
    op.mode = mode;
    return op;
}
TBltInfo32 Op32(int8_t mode) {
    TBltInfo32 op;
    op.mode = mode;
    return op;
}
}  // namespace

// The result is in canvas coordinates. A selection mask is already in them, while the layer's own
// tile bounds need the layer offset added. With a selection the bounds are those of the mask,
// however few layer pixels lie under it.
NRECT CMangaView::LiftBounds(bool growAndAlign) const {
    NRECT bounds;
    const CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer) return bounds;
    const CMangaSelect* select = document->GetActiveSelect();
    if (select && select->mask.HasTiles()) {
        bounds = select->mask.GetPixelBounds();
    } else {
        switch (layer->kind) {
            case CMangaLayer::kKind32:
                bounds = layer->tiles32.GetPixelBounds();
                break;
            case CMangaLayer::kKind8:
                bounds = layer->tiles8.GetPixelBounds();
                break;
            case CMangaLayer::kKind1:
                bounds = layer->tiles1.GetPixelBounds();
                break;
            default:
                break;
        }
        bounds.x += layer->prop.ofsx;
        bounds.y += layer->prop.ofsy;
    }
    if (growAndAlign) {
        bounds.Inflate(1, 1);
        bounds.AlignToGrid(2, 2);
    }
    return bounds;
}

// The order matters: copy the area into the floating grid, keep that copy as the source for
// restoring, cut the floating grid to the selection, build its reduced levels, and only then erase
// from the layer. The bounds and the move origin are set before that, since EraseLifted and
// RestoreTransformSource read them.
void CMangaView::BeginTransformPreview(bool cut, bool growAndAlign) {
    transformCut = cut;
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer) return;
    CMangaSelect* select = document->GetActiveSelect();
    const bool masked = select && select->mask.HasTiles();
    const int32_t ox = layer->prop.ofsx, oy = layer->prop.ofsy;
    const NRECT bounds = LiftBounds(growAndAlign);
    transformBounds = bounds;
    // The lifted area's corner in layer coordinates. With a layer offset of 10 and bounds starting
    // at 30 it is 20, so the layer is drawn at -20 and its column 20 lands in column 0 of the
    // floating grid.
    moveOriginX = bounds.x - ox;
    moveOriginY = bounds.y - oy;
    const int32_t w = bounds.width, h = bounds.height;
    const int32_t mx = -moveOriginX, my = -moveOriginY;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            floatTiles32.Resize(w, h);
            // Tiles of an earlier lift must go, because the copy below combines with whatever the
            // grid holds.
            floatTiles32.DeleteTiles();
            BltTileRect32ToTile32(&floatTiles32, Op32(kOrMode), mx, my, &layer->tiles32, 0, 0,
                                  int32_t(layer->tiles32.width), int32_t(layer->tiles32.height));
            // Taken before the mask is applied, so restoring brings back the full rectangle,
            // including pixels outside the selection.
            sourceTiles32.Copy(floatTiles32);
            // The mask lies in canvas coordinates, so it is shifted by the bounds and not by the
            // move origin, which has the layer offset taken out.
            if (masked)
                BltTileRect8ToTile32(Op32(kAlphaKeepMode), &floatTiles32, -bounds.x, -bounds.y, &select->mask, 0, 0,
                                     int32_t(select->mask.width), int32_t(select->mask.height));
            // Built after masking; earlier, the reduced levels would still show pixels outside the
            // selection.
            floatMip32.ResizeLevels();
            floatMip32.RebuildLevels();
            break;
        case CMangaLayer::kKind8:
            floatTiles8.Resize(w, h);
            floatTiles8.DeleteTiles();
            BltTileRect8ToTile8(&floatTiles8, Op8(kOrMode), mx, my, &layer->tiles8, 0, 0,
                                int32_t(layer->tiles8.width), int32_t(layer->tiles8.height));
            sourceTiles8.Copy(floatTiles8);
            if (masked)
                BltTileRect8ToTile8(&floatTiles8, Op8(kKeepMode), -bounds.x, -bounds.y, &select->mask, 0, 0,
                                    int32_t(select->mask.width), int32_t(select->mask.height));
            floatMip8.ResizeLevels();
            floatMip8.RebuildLevels();
            break;
        case CMangaLayer::kKind1:
            floatTiles1.Resize(w, h);
            floatTiles1.DeleteTiles();
            BltTileRect1ToTile1(&floatTiles1, Op8(kOrMode), mx, my, &layer->tiles1, 0, 0,
                                int32_t(layer->tiles1.width), int32_t(layer->tiles1.height));
            sourceTiles1.Copy(floatTiles1);
            if (masked)
                BltTiles8ToTiles1(Op8(kKeepMode), &floatTiles1, -bounds.x, -bounds.y, &select->mask, 0, 0,
                                  int32_t(select->mask.width), int32_t(select->mask.height));
            floatMip1.ResizeLevels();
            floatMip1.RebuildLevels();
            break;
        default:
            // Other layer kinds have no tiles to lift, so they leave before the cut, though
            // transformBounds is already set.
            return;
    }
    if (cut) {
        EraseLifted(*layer, masked ? select : nullptr);
        try {
            layer->UpdateMipmapRect(moveOriginX, moveOriginY, w, h);
        } catch (...) {
            // Memory ran out for the reduced levels: the lifted pixels go back, and nothing is lifted.
            RestoreTransformSource();
            ClearTransformTiles();
            throw;
        }
    }
}

// With a selection the mask decides what is erased, drawn at minus the layer offset to get from
// canvas to layer coordinates. Without one the whole lifted rectangle is filled, so
// transformBounds and the move origin must already be set.
void CMangaView::EraseLifted(CMangaLayer& layer, CMangaSelect* select) {
    const int32_t ox = layer.prop.ofsx, oy = layer.prop.ofsy;
    const int32_t w = transformBounds.width, h = transformBounds.height;
    if (select) {
        CImageTile8* mask = &select->mask;
        const int32_t mw = int32_t(mask->width), mh = int32_t(mask->height);
        if (layer.kind == CMangaLayer::kKind32)
            BltTileRect8ToTile32(Op32(kAlphaDownMode), &layer.tiles32, -ox, -oy, mask, 0, 0, mw, mh);
        else if (layer.kind == CMangaLayer::kKind8)
            BltTileRect8ToTile8(&layer.tiles8, Op8(kEraseMode), -ox, -oy, mask, 0, 0, mw, mh);
        else if (layer.kind == CMangaLayer::kKind1)
            BltTiles8ToTiles1(Op8(kEraseMode), &layer.tiles1, -ox, -oy, mask, 0, 0, mw, mh);
        return;
    }
    if (layer.kind == CMangaLayer::kKind32) {
        TFillInfo32 clear;
        layer.tiles32.FillRectOp(clear, moveOriginX, moveOriginY, w, h);
    } else if (layer.kind == CMangaLayer::kKind8) {
        TFillInfo8 clear;
        layer.tiles8.FillRectOp(clear, moveOriginX, moveOriginY, w, h);
    } else if (layer.kind == CMangaLayer::kKind1) {
        TFillInfo8 clear;
        layer.tiles1.FillRectOp(clear, moveOriginX, moveOriginY, w, h);
    }
}

void CMangaView::BeginMovePreview(bool cut) {
    // If the lift throws, moveActive is not set, so no move starts without its floating pixels.
    BeginTransformPreview(cut, false);
    moveActive = true;
    moveDeltaX = moveDeltaY = 0;
}

// While Shift is held, the smaller of the two movements is dropped: (3, -8) becomes (0, -8). Equal
// ones are both kept. The key is read at each call, so the result can change without the pointer
// moving.
double CMangaView::GetMoveDeltaX() const {
    if (IsKeyDown(kVirtualKeyShift) && std::fabs(moveDeltaY) > std::fabs(moveDeltaX)) return 0;
    return moveDeltaX;
}

double CMangaView::GetMoveDeltaY() const {
    if (IsKeyDown(kVirtualKeyShift) && std::fabs(moveDeltaX) > std::fabs(moveDeltaY)) return 0;
    return moveDeltaY;
}

// The result is in layer coordinates, hence the layer offset is taken off the bounds first.
NRECT CMangaView::GetMoveAffectedRect() const {
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    NRECT r = transformBounds;
    if (layer) {
        r.x -= layer->prop.ofsx;
        r.y -= layer->prop.ofsy;
    }
    const double dx = GetMoveDeltaX(), dy = GetMoveDeltaY();
    // A cut changes both the old place and the new one, so the rectangle grows by the distance on
    // both sides, whichever way the move goes: x = 100, width 50 and dx = -20 give x = 80 and
    // width 90. A copy leaves the old place alone and only needs the new one.
    if (transformCut) {
        const int32_t gx = int32_t(std::fabs(dx)), gy = int32_t(std::fabs(dy));
        r.x -= gx;
        r.y -= gy;
        r.width += 2 * gx;
        r.height += 2 * gy;
    } else {
        r.x = int32_t(dx + r.x);
        r.y = int32_t(dy + r.y);
    }
    // The casts above drop fractions, while ApplyMovePreview rounds to the nearest pixel: a
    // distance of 20.6 counts as 20 here but moves by 21. The margin of two covers this.
    r.x -= 2;
    r.y -= 2;
    r.width += 4;
    r.height += 4;
    return r;
}

void CMangaView::ApplyMovePreview() {
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    // Rounds to the nearest whole pixel, halves upward, so -2.5 becomes -2.
    const int32_t dx = int32_t(std::floor(GetMoveDeltaX() + 0.5));
    const int32_t dy = int32_t(std::floor(GetMoveDeltaY() + 0.5));
    // A move that rounds to zero in both directions draws nothing and only ends the preview.
    if (layer && (dx != 0 || dy != 0)) {
        CMangaSelect* select = document->GetActiveSelect();
        // The committing command has put the layer back by now, so the selected pixels must be
        // erased again before they are drawn at the new place.
        if (transformCut && select && select->mask.HasTiles()) EraseLifted(*layer, select);
        const int32_t tx = moveOriginX + dx, ty = moveOriginY + dy;
        if (layer->kind == CMangaLayer::kKind32)
            BltTileRect32ToTile32(&layer->tiles32, Op32(kPaintOverMode), tx, ty, &floatTiles32, 0, 0,
                                  int32_t(floatTiles32.width), int32_t(floatTiles32.height));
        else if (layer->kind == CMangaLayer::kKind8)
            BltTileRect8ToTile8(&layer->tiles8, Op8(kOrMode), tx, ty, &floatTiles8, 0, 0, int32_t(floatTiles8.width),
                                int32_t(floatTiles8.height));
        else if (layer->kind == CMangaLayer::kKind1)
            BltTileRect1ToTile1(&layer->tiles1, Op8(kOrMode), tx, ty, &floatTiles1, 0, 0, int32_t(floatTiles1.width),
                                int32_t(floatTiles1.height));
    }
    // Comes after the drawing, which reads the floating tiles, and also runs without a layer so
    // that the preview ends in every case.
    ClearTransformTiles();
    moveActive = false;
}

// The lift always cuts and uses grown, aligned bounds. The values set afterwards are the identity,
// so IsTransformPreviewChanged returns false until one of them changes.
void CMangaView::BeginFreeTransform() {
    BeginTransformPreview(true, true);
    transformActive = true;
    transformOffsetX = transformOffsetY = 0;
    transformAngle = 0;
    transformScaleX = transformScaleY = 1.0;
}

// Writes nothing to the layer and discards the kept source, so any restoring has to be done before
// this call.
void CMangaView::EndFreeTransform() {
    ClearTransformTiles();
    transformActive = false;
}

// Works on the layer that is active now, so that must still be the one lifted from. The position
// is worked out again from the canvas bounds and the layer's current offset.
void CMangaView::RestoreTransformSource() {
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer) return;
    const int32_t x = transformBounds.x - layer->prop.ofsx, y = transformBounds.y - layer->prop.ofsy;
    const int32_t w = transformBounds.width, h = transformBounds.height;
    if (layer->kind == CMangaLayer::kKind32)
        BltTileRect32ToTile32(&layer->tiles32, Op32(kCopyMode), x, y, &sourceTiles32, 0, 0, w, h);
    else if (layer->kind == CMangaLayer::kKind8)
        BltTileRect8ToTile8(&layer->tiles8, Op8(kCopyMode), x, y, &sourceTiles8, 0, 0, w, h);
    else if (layer->kind == CMangaLayer::kKind1)
        BltTileRect1ToTile1(&layer->tiles1, Op8(kCopyMode), x, y, &sourceTiles1, 0, 0, w, h);
    else
        return;
    // The reduced levels were refreshed for the hole after the cut, so they need the same for the
    // restored pixels.
    layer->UpdateMipmapRect(x, y, w, h);
}

// Clears the grids of all three kinds without asking for the layer's kind, so it also works when
// there is no active layer.
void CMangaView::ClearTransformTiles() {
    floatTiles32.DeleteTiles();
    floatTiles8.DeleteTiles();
    floatTiles1.DeleteTiles();
    sourceTiles32.DeleteTiles();
    sourceTiles8.DeleteTiles();
    sourceTiles1.DeleteTiles();
    floatMip32.ClearLevels();
    floatMip8.ClearLevels();
    floatMip1.ClearLevels();
}

// The exact comparisons hold because the values start as exactly 0 and 1. A full turn set through
// SetTransformAngle is stored as 0 and counts as unchanged.
bool CMangaView::IsTransformPreviewChanged() const {
    return !(transformOffsetX == 0 && transformOffsetY == 0 && transformAngle == 0 && transformScaleX == 1 &&
             transformScaleY == 1);
}

void CMangaView::SetTransformAngle(double angle) { transformAngle = NormalizeTurn(angle); }

}  // namespace tavu
