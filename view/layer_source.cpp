/*
 * Picks the tile grid that holds one mip level of a layer and passes drawing requests to the blit
 * written for that grid's pixel depth. LayerDepth chooses the depth, MipLevelSource turns depth
 * and level into a source with at most one grid set, and the drawing methods test the grids in the
 * order 32, 8, 1 bits. An empty source is an ordinary result that draws nothing. The source only
 * borrows its grid, so it must not be used after the mipmap it came from is gone.
 */
#include "view/layer_source.h"

#include "document/manga_layer.h"
#include "image/tile_blit.h"
#include "image/tile_stretch.h"

namespace tavu {

// The first grid that is set gives the size, and an empty source is 0 wide.
int32_t TLayerSource::Width() const {
    return int32_t(grid32 ? grid32->width : grid8 ? grid8->width : grid1 ? grid1->width : 0);
}

int32_t TLayerSource::Height() const {
    return int32_t(grid32 ? grid32->height : grid8 ? grid8->height : grid1 ? grid1->height : 0);
}

// The answer is the blit's own, or false when no grid is set.
bool TLayerSource::Draw(const TBltInfo32& op, CImage32* target, int32_t x, int32_t y) const {
    if (grid32) return BltTile32ToImage32(op, target, x, y, grid32);
    if (grid8) return BltTiles8ToImage32(op, target, x, y, grid8);
    if (grid1) return BltTiles1ToImage32(op, target, x, y, grid1);
    return false;
}

bool TLayerSource::DrawRect(const TBltInfo32& op, CImage32* target, int32_t x, int32_t y, int32_t sx, int32_t sy,
                            int32_t w, int32_t h) const {
    if (grid32) return BltTileRect32ToImage32(op, target, x, y, grid32, sx, sy, w, h);
    if (grid8) return BltTiles8ToImage32(op, target, x, y, grid8, sx, sy, w, h);
    if (grid1) return BltTiles1ToImage32(op, target, x, y, grid1, sx, sy, w, h);
    return false;
}

bool TLayerSource::DrawScaled(const TBltInfo32& op, CImage32* target, double dx, double dy, double dw,
                              double dh, double sx, double sy, double sw, double sh,
                              const NRECT* clip) const {
    // The clip is passed on by reference, so a null one has to take the unclipped blits below.
    if (clip) {
        if (grid32) return BltTilesScaledClip32(op, target, *clip, dx, dy, dw, dh, grid32, sx, sy, sw, sh);
        if (grid8) return BltTilesScaledClip8(op, target, *clip, dx, dy, dw, dh, grid8, sx, sy, sw, sh);
        if (grid1) return BltTilesScaledClip1(op, target, *clip, dx, dy, dw, dh, grid1, sx, sy, sw, sh);
        return false;
    }
    if (grid32) return BltTilesScaled32(op, target, dx, dy, dw, dh, grid32, sx, sy, sw, sh);
    if (grid8) return BltTilesScaled8(op, target, dx, dy, dw, dh, grid8, sx, sy, sw, sh);
    if (grid1) return BltTilesScaled1(op, target, dx, dy, dw, dh, grid1, sx, sy, sw, sh);
    return false;
}

ELayerDepth LayerDepth(const CMangaLayer& layer, bool halftoneAsBits) {
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            return ELayerDepth::k32;
        case CMangaLayer::kKind8:
            // An 8-bit layer counts as 1-bit only when the caller asks for it and the layer has a
            // halftone; its pixels are then taken from the layer's 1-bit mipmap instead of the
            // 8-bit one.
            return halftoneAsBits && layer.prop.halftoneType != 0 ? ELayerDepth::k1 : ELayerDepth::k8;
        case CMangaLayer::kKind1:
            return ELayerDepth::k1;
        default:
            return ELayerDepth::kNone;
    }
}

TLayerSource MipLevelSource(CMangaMipmap32& mip32, CMangaMipmap8& mip8, CMangaMipmap1& mip1, ELayerDepth depth,
                            int32_t level) {
    TLayerSource s;
    // The level indexes the arrays below directly, so this test has to come first.
    if (level < 0 || level > 7) return s;
    switch (depth) {
        case ELayerDepth::k32:
            s.grid32 = mip32.levels[level];
            break;
        case ELayerDepth::k8:
            s.grid8 = mip8.levels[level];
            break;
        case ELayerDepth::k1:
            // The depth asked for is not always the depth drawn: k1 at level 0 fills grid1, but k1
            // at level 2 fills grid8 and so goes through the 8-bit blits.
            if (level == 0)
                s.grid1 = mip1.level0;
            else
                s.grid8 = mip1.levels[level];
            break;
        default:
            break;
    }
    return s;
}

TLayerSource LayerLevelSource(CMangaLayer& layer, ELayerDepth depth, int32_t level) {
    return MipLevelSource(layer.mipmap32, layer.mipmap8, layer.mipmap1, depth, level);
}

}  // namespace tavu

#include "view/transformed_tiles.h"

namespace tavu {

void DrawTransformedSource(const TLayerSource& source, CImage32* target, int32_t cx, int32_t cy, double angle,
                           double scaleX, double scaleY, const TQuadPaint& paint) {
    // The grids are handed over by reference, so each is tested before it is dereferenced; an
    // empty source leaves the target untouched.
    if (source.grid32)
        DrawTransformedTiles32(target, cx, cy, angle, scaleX, scaleY, *source.grid32, paint);
    else if (source.grid8)
        DrawTransformedTiles8(target, cx, cy, angle, scaleX, scaleY, *source.grid8, paint);
    else if (source.grid1)
        DrawTransformedTiles1(target, cx, cy, angle, scaleX, scaleY, *source.grid1, paint);
}

}  // namespace tavu
