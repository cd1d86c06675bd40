// The block cache of the bitmap-priority scroll path: 256 x 256 pictures of the document at the
// level scale, keyed by the canvas position of their top-left, replaced least recently used first,
// so that a scroll step recomposes only the blocks that came into view. Blocks never hold vector
// layers.
#include <cmath>
#include <memory>

#include "platform/memory_backstop.h"
#include "view/manga_view.h"

namespace tavu {

void CMangaView::SetTileCacheSize(int32_t count) {
    tileCacheClock = 0;
    if (count < 0) count = 0;
    if (count == tileCacheCount) {
        ClearTileCache();
        return;
    }
    ClearTileCache();
    tileCache.assign(size_t(count), TViewTileCacheEntry());
    tileCacheCount = count;
}

void CMangaView::ClearTileCache() {
    tileCacheClock = 0;
    for (TViewTileCacheEntry& entry : tileCache) {
        delete entry.image;
        entry.image = nullptr;
        entry.lastUse = 0;
    }
}

CImage32* CMangaView::GetCachedTile(int32_t x, int32_t y, const NRECT& originRect, int32_t level, double scale,
                                    bool* hit) {
    *hit = false;
    for (TViewTileCacheEntry& entry : tileCache)
        if (entry.image && entry.tileX == x && entry.tileY == y) {
            *hit = true;
            entry.lastUse = ++tileCacheClock;
            return entry.image;
        }
    if (tileCache.empty()) return nullptr;
    TViewTileCacheEntry* slot = nullptr;
    for (TViewTileCacheEntry& entry : tileCache)
        if (!entry.image) {
            slot = &entry;
            break;
        }
    // A new block only where the memory allows it: each is small enough to pass the memory backstop
    // unasked, and a scroll over a large page in a large window fills hundreds of them.
    std::unique_ptr<CImage32> image;
    if (slot && platform::RoomForBlock(size_t(kBlock) * kBlock * 4)) {
        image = std::make_unique<CImage32>();
        if (!image->Resize(kBlock, kBlock)) image.reset();
    }
    if (!image) {
        // Every slot taken, or no memory for another block: the block used longest ago is drawn
        // over.
        slot = nullptr;
        for (TViewTileCacheEntry& entry : tileCache)
            if (entry.image && (!slot || entry.lastUse < slot->lastUse)) slot = &entry;
        if (!slot) return nullptr;
        image.reset(slot->image);
        slot->image = nullptr;
    }
    CompositeLayers(image.get(), x, y, true, originRect, level, scale, true, true);
    slot->image = image.release();
    slot->tileX = x;
    slot->tileY = y;
    slot->lastUse = ++tileCacheClock;
    return slot->image;
}

bool CMangaView::IsObliqueAngle(double angle) {
    if (angle == 0) return false;
    const double degrees = angle * 180.0 / 3.14159265358979323846;
    for (double right : {90.0, 180.0, 270.0, 360.0})
        if (std::fabs(degrees - right) < 0.1) return false;
    return true;
}

}  // namespace tavu
