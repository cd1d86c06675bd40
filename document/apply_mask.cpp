/*
 * Paints a colour through a coverage mask into the active layer, with one function per layer depth
 * and a fourth that screens the coverage into dots first. Each lets Plan check the depth and work
 * out the rectangles, then pushes the undo step while the grid still holds the old pixels, paints
 * directly or through the selection, and finally releases emptied tiles. The mask and the
 * selection are in canvas coordinates and the grids in layer coordinates, so the layer offset is
 * subtracted on the way.
 */
#include "document/apply_mask.h"

#include <utility>

#include "document/halftone_tiles.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/masked_rect.h"
#include "document/release_empty_tiles.h"
#include "image/blt_info.h"
#include "image/pixel_value.h"
#include "image/tile_blit.h"

namespace tavu {

namespace {

// What the three depths share: the mask's tile bounds r, the undo rectangle u (r in layer
// coordinates, limited to the selection's tile bounds when a selection exists).
struct TMaskPlan {
    // Borrowed from the document, as is the selection below; the plan owns neither.
    CMangaLayer* layer = nullptr;
    CImageTile8* selection = nullptr;  // the active selection's mask when it has tiles
    NRECT r;
    NRECT u;
    int32_t dx = 0, dy = 0;
};

// Fills the plan, or answers false when there is no mask, document or active layer, or when the
// layer has another depth. The depth test matters because each caller goes straight to the tile
// grid of its own kind.
bool Plan(CImageTile8* mask, CMangaEngine* document, uint8_t kind, TMaskPlan* plan) {
    if (!mask || !document) return false;
    CMangaLayer* layer = document->GetActiveLayer();
    if (!layer || layer->kind != kind) return false;
    plan->layer = layer;
    plan->r = mask->GetTileBounds();
    const int32_t ox = layer->prop.ofsx, oy = layer->prop.ofsy;
    plan->u = NRECT(plan->r.x - ox, plan->r.y - oy, plan->r.width, plan->r.height);
    // Shifting an empty r by the layer offset could leave a stray origin, so u is cleared
    // explicitly.
    if (plan->r.IsEmpty()) plan->u.Clear();
    CMangaSelect* select = document->GetActiveSelect();
    // An empty selection counts as no selection: plan->selection stays null and the whole mask
    // paints.
    if (select && !select->IsEmpty()) {
        plan->selection = &select->mask;
        NRECT s = select->mask.GetTileBounds();
        // The selection's bounds are moved into layer coordinates first, because u is already
        // there.
        s.x -= ox;
        s.y -= oy;
        NRECT both;
        both.Intersect(plan->u, s);
        plan->u = both;
    }
    // Where the corner of r lands in the layer: r.x = 256 with an offset of 200 gives 56. It is
    // kept apart from u, whose corner moves when a selection cuts it, while the source corner
    // passed to the blits stays that of r.
    plan->dx = plan->r.x - ox;
    plan->dy = plan->r.y - oy;
    return true;
}

}  // namespace

NRECT ApplyMaskToLayer32(uint32_t colour, CImageTile8* mask, CMangaEngine* document, CMangaUndo* undo,
                         std::string caption) {
    TMaskPlan p;
    if (!Plan(mask, document, CMangaLayer::kKind32, &p)) return NRECT();
    CImageTile32* grid = &p.layer->tiles32;
    // Must come before the painting, since it saves the pixels about to change. A null undo paints
    // without recording a step.
    if (undo) undo->PushTiles32(grid, p.u, document->GetActiveLayerIndex(), std::move(caption));
    TBltInfo32 op;
    // Mode 12 is the blend that keeps the pixels' alpha, 25 the one that lays the colour over
    // them.
    op.mode = p.layer->prop.protectAlpha ? 12 : 25;
    op.color = colour;
    // An empty r also means an empty u, so the caller gets an empty rectangle back.
    if (p.r.IsEmpty()) return p.u;
    if (p.selection)
        ApplyMaskedRect32(op, grid, p.dx, p.dy, mask, p.r.x, p.r.y, p.r.width, p.r.height, p.selection);
    else
        BltTileRect8ToTile32(op, grid, p.dx, p.dy, mask, p.r.x, p.r.y, p.r.width, p.r.height);
    ReleaseEmptyTiles32InRect(grid, p.dx, p.dy, p.r.width, p.r.height);
    return p.u;
}

NRECT ApplyMaskToLayer8(uint32_t colour, CImageTile8* mask, CMangaEngine* document, CMangaUndo* undo,
                        std::string caption) {
    TMaskPlan p;
    if (!Plan(mask, document, CMangaLayer::kKind8, &p)) return NRECT();
    CImageTile8* grid = &p.layer->tiles8;
    if (undo) undo->PushTiles8(grid, p.u, document->GetActiveLayerIndex(), std::move(caption));
    TBltInfo8 op;
    op.mode = 15;
    // The layer stores ink, not light: white gives 0, black 255 and pure red 255 - 85 = 170.
    op.paintValue = uint8_t(255 - PixelAverage(colour));
    if (p.r.IsEmpty()) return p.u;
    if (p.selection)
        ApplyMaskedRect8(op, grid, p.dx, p.dy, mask, p.r.x, p.r.y, p.r.width, p.r.height, p.selection);
    else
        BltTileRect8ToTile8Tracked(op, grid, p.dx, p.dy, mask, p.r.x, p.r.y, p.r.width, p.r.height);
    ReleaseEmptyTiles8InRect(grid, p.dx, p.dy, p.r.width, p.r.height);
    return p.u;
}

NRECT ApplyMaskToLayer1(uint32_t colour, CImageTile8* mask, CMangaEngine* document, CMangaUndo* undo,
                        std::string caption) {
    TMaskPlan p;
    if (!Plan(mask, document, CMangaLayer::kKind1, &p)) return NRECT();
    CImageTile1* grid = &p.layer->tiles1;
    if (undo) undo->PushTiles1(grid, p.u, document->GetActiveLayerIndex(), std::move(caption));
    TBltInfo8 op;
    // Mode 2 sets bits and 7 clears them. The grey 0x303030 has luminance 48 and sets; 0xc0c0c0
    // has 192 and clears.
    op.mode = PixelLuminance(colour) < 128 ? 2 : 7;
    if (p.r.IsEmpty()) return p.u;
    if (p.selection)
        ApplyMaskedRect1(op, grid, p.dx, p.dy, mask, p.r.x, p.r.y, p.r.width, p.r.height, p.selection);
    else
        BltTiles8ToTiles1(op, grid, p.dx, p.dy, mask, p.r.x, p.r.y, p.r.width, p.r.height);
    ReleaseEmptyTiles1InRect(grid, p.dx, p.dy, p.r.width, p.r.height);
    return p.u;
}

NRECT ApplyMaskToLayer1Halftone(uint32_t colour, CImageTile8* mask, int32_t lines, int32_t dpi,
                                CMangaEngine* document, CMangaUndo* undo, std::string caption) {
    TMaskPlan p;
    if (!Plan(mask, document, CMangaLayer::kKind1, &p)) return NRECT();
    // A scratch grid with the size and coordinates of the mask, so p.r addresses both. The layer
    // is not touched until the undo step has been pushed.
    CImageTile1 bits;
    bits.Resize(int32_t(mask->width), int32_t(mask->height));
    CHalftoneData screen;
    screen.Setup(1, double(lines), dpi);
    BuildHalftoneTiles(screen, &bits, *mask, 0, 0, int32_t(mask->width), int32_t(mask->height));

    CImageTile1* grid = &p.layer->tiles1;
    if (undo) undo->PushTiles1(grid, p.u, document->GetActiveLayerIndex(), std::move(caption));
    const bool set = PixelLuminance(colour) < 128;
    if (p.r.IsEmpty()) return p.u;
    if (!p.selection) {
        TBltInfo8 op;
        op.mode = set ? 2 : 7;
        BltTileRect1ToTile1(grid, op, p.dx, p.dy, &bits, p.r.x, p.r.y, p.r.width, p.r.height);
    } else {
        // Only the dots inside the selection, visited tile by tile over the dot tiles present.
        const int32_t ox = p.layer->prop.ofsx, oy = p.layer->prop.ofsy;
        for (int32_t ty = 0; ty < bits.tilesDown; ++ty)
            for (int32_t tx = 0; tx < bits.tilesAcross; ++tx) {
                const CImage1* tile = bits.GetTile(tx, ty);
                if (!tile) continue;
                for (int32_t j = 0; j < 128; ++j) {
                    const int32_t y = ty * 128 + j;
                    const uint8_t* row = CImageTile1::TileRow(tile, j);
                    for (int32_t i = 0; i < 128; ++i) {
                        const int32_t x = tx * 128 + i;
                        // Pixels are packed lowest bit first: i = 10 is bit 2 of byte 1.
                        if (!((row[i >> 3] >> (i & 7)) & 1) || !p.r.Contains(x, y)) continue;
                        // A one-bit pixel cannot change partly, so a selection value below 128
                        // counts as unselected.
                        if (p.selection->GetPixel(x, y) < 128) continue;
                        grid->SetPixel(x - ox, y - oy, set ? 1 : 0);
                    }
                }
            }
    }
    ReleaseEmptyTiles1InRect(grid, p.dx, p.dy, p.r.width, p.r.height);
    return p.u;
}

}  // namespace tavu
