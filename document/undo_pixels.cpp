/*
 * Copies a rectangle of a layer's pixels into an undo record and later back into a layer. The
 * layer's kind picks both the grid and the blit, so the two directions have to agree on which grid
 * belongs to which kind. The way back reads its target corner from the record's `rect`, which the
 * way in does not set; the caller must store the same rectangle there.
 */
#include "document/undo_pixels.h"

#include <new>

#include "document/release_empty_tiles.h"
#include "image/tile_blit.h"

namespace tavu {

namespace {

// Turns both a failed allocation and a failed Resize into null, so that the caller can report lack
// of memory as false.
template <class TGrid>
std::unique_ptr<TGrid> NewGrid(int32_t w, int32_t h) {
    std::unique_ptr<TGrid> grid(new (std::nothrow) TGrid());
    if (!grid || !grid->Resize(w, h)) return nullptr;
    return grid;
}

}  // namespace

bool CopyLayerRectIntoRecord(CMangaLayer* layer, const NRECT& r, TUndoData* record) {
    const TBltInfo32 copy32;
    const TBltInfo8 copy8;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            record->tiles32 = NewGrid<CImageTile32>(r.width, r.height);
            if (!record->tiles32) return false;
            // The source corner lands at (0, 0): for a rectangle at (40, 10), layer pixel (45, 12)
            // is kept at (5, 2).
            BltTileRect32ToTile32(record->tiles32.get(), copy32, 0, 0, &layer->tiles32, r.x, r.y, r.width,
                                  r.height);
            return true;
        case CMangaLayer::kKind8:
            record->tiles8 = NewGrid<CImageTile8>(r.width, r.height);
            if (!record->tiles8) return false;
            BltTileRect8ToTile8(record->tiles8.get(), copy8, 0, 0, &layer->tiles8, r.x, r.y, r.width,
                                r.height);
            return true;
        case CMangaLayer::kKind1:
            record->tiles1 = NewGrid<CImageTile1>(r.width, r.height);
            if (!record->tiles1) return false;
            BltTileRect1ToTile1(record->tiles1.get(), copy8, 0, 0, &layer->tiles1, r.x, r.y, r.width,
                                r.height);
            return true;
        default:
            return true;
    }
}

bool CopyRecordIntoLayer(TUndoData* record, CMangaLayer* layer) {
    const TBltInfo32 copy32;
    const TBltInfo8 copy8;
    const NRECT& r = record->rect;
    switch (layer->kind) {
        case CMangaLayer::kKind32: {
            CImageTile32* src = record->tiles32.get();
            // The grid is chosen by the kind the layer has now, so a record taken from a layer of
            // another depth ends here with the layer untouched.
            if (!src) return false;
            BltTileRect32ToTile32(&layer->tiles32, copy32, r.x, r.y, src, 0, 0, int32_t(src->width),
                                  int32_t(src->height));
            // The copy may have written blank pixels over painted ones, so tiles can be left with
            // nothing in them.
            ReleaseEmptyTiles32(&layer->tiles32);
            return true;
        }
        case CMangaLayer::kKind8: {
            CImageTile8* src = record->tiles8.get();
            if (!src) return false;
            BltTileRect8ToTile8(&layer->tiles8, copy8, r.x, r.y, src, 0, 0, int32_t(src->width),
                                int32_t(src->height));
            layer->tiles8.ReleaseEmptyTiles();
            return true;
        }
        case CMangaLayer::kKind1: {
            CImageTile1* src = record->tiles1.get();
            if (!src) return false;
            BltTileRect1ToTile1(&layer->tiles1, copy8, r.x, r.y, src, 0, 0, int32_t(src->width),
                                int32_t(src->height));
            layer->tiles1.ReleaseEmptyTiles();
            return true;
        }
        default:
            return true;
    }
}

}  // namespace tavu
