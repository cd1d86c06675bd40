#include "document/undo_snapshot_weight.h"

#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_engine_packed.h"
#include "document/manga_layer_packed.h"
#include "document/tile_packer.h"

namespace tavu {

namespace {

// What a packer of the grid's tiles holds: itself and its stream. A grid whose tiles cannot be
// packed is counted raw, as the most a stream of it could take.
template <class TGrid>
int64_t PackerBytes(const TGrid& grid, const NRECT& r, int32_t mode) {
    int64_t bytes = CTilePacker<TGrid>::PackedBytes(grid, r.x, r.y, r.width, r.height, mode);
    if (bytes < 0) bytes = (int64_t(grid.CountTiles()) + 1) * (TGrid::kTileBytes * 2 + 16);
    return int64_t(sizeof(CTilePacker<TGrid>)) + bytes;
}

template <class TGrid>
int64_t WholeGridPacked(const TGrid& grid) {
    return PackerBytes(grid, grid.GetTileBounds(), kPackFastLz);
}

}  // namespace

int64_t LayerSnapshotBytes(const CMangaLayer& layer) {
    // The copy keeps the thumbnails and, of a vector layer, the objects with their rasters.
    int64_t bytes = int64_t(sizeof(CMangaLayerPacked)) +
                    int64_t(layer.thumb32.width) * layer.thumb32.height * 4 +
                    int64_t(layer.thumb8.width) * layer.thumb8.height;
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            return bytes + int64_t(sizeof(CMangaLayer)) + WholeGridPacked(layer.tiles32);
        case CMangaLayer::kKind8:
            return bytes + int64_t(sizeof(CMangaLayer)) + WholeGridPacked(layer.tiles8);
        case CMangaLayer::kKind1:
            return bytes + int64_t(sizeof(CMangaLayer)) + WholeGridPacked(layer.tiles1);
        default:
            return bytes + LayerHeldBytes(layer);
    }
}

int64_t DocumentSnapshotBytes(const CMangaEngine& doc) {
    int64_t bytes = int64_t(sizeof(CMangaEnginePacked)) + int64_t(sizeof(CMangaEngine)) +
                    CanvasBytes(doc.width, doc.height);
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        // The copy of the document holds an empty layer beside each layer's snapshot.
        if (const CMangaLayer* layer = doc.GetLayerAt(i))
            bytes += LayerSnapshotBytes(*layer) + int64_t(sizeof(CMangaLayer)) + int64_t(sizeof(void*)) * 2;
    for (int32_t i = 0; i < doc.GetSelectCount(); ++i)
        if (const CMangaSelect* select = doc.GetSelectAt(i))
            bytes += int64_t(sizeof(CMangaEnginePacked::TPackedSelection)) + int64_t(sizeof(CMangaSelect)) +
                     WholeGridPacked(select->mask);
    return bytes;
}

int64_t PackedRectBytes(const CImageTile32& grid, const NRECT& rect, int32_t mode) {
    return PackerBytes(grid, rect, mode);
}

int64_t PackedRectBytes(const CImageTile8& grid, const NRECT& rect, int32_t mode) {
    return PackerBytes(grid, rect, mode);
}

int64_t PackedRectBytes(const CImageTile1& grid, const NRECT& rect, int32_t mode) {
    return PackerBytes(grid, rect, mode);
}

int64_t LayerRectSnapshotBytes(const CMangaLayer& layer, const NRECT& rect, int32_t mode) {
    switch (layer.kind) {
        case CMangaLayer::kKind32:
            return PackerBytes(layer.tiles32, rect, mode);
        case CMangaLayer::kKind8:
            return PackerBytes(layer.tiles8, rect, mode);
        case CMangaLayer::kKind1:
            return PackerBytes(layer.tiles1, rect, mode);
        default:
            return 0;
    }
}

}  // namespace tavu
