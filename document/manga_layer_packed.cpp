/*
 * Records a layer as a pixel-free property copy plus the packed tiles of its own depth, and puts
 * that record back into a layer. Restoring runs in two steps: decoding touches only a scratch
 * structure, and applying then takes the properties, fills the grid and rebuilds what derives from
 * it. When another layer still holds the recorded pixels, they can be swapped across instead of
 * decoded. A non-null property copy marks the snapshot as filled, and the size stored beside it
 * gives the tile counts that decoding and comparing rely on.
 */
#include "document/manga_layer_packed.h"

#include <new>
#include <utility>

#include "image/tile_side.h"

namespace tavu {

namespace {

// The grid's allocated tiles into a new packer.
template <class TGrid>
std::unique_ptr<CTilePacker<TGrid>> PackGrid(const TGrid& grid, int32_t mode) {
    // The non-throwing new turns a lack of memory into a null result, which the caller treats like
    // a failed packing.
    std::unique_ptr<CTilePacker<TGrid>> packer(new (std::nothrow) CTilePacker<TGrid>(mode));
    if (!packer) return nullptr;
    const NRECT bounds = grid.GetTileBounds();
    if (!packer->Pack(grid, bounds.x, bounds.y, bounds.width, bounds.height)) return nullptr;
    return packer;
}

// The grid sized to the snapshot (which empties it), the decoded tiles put in, the reduced levels
// rebuilt.
template <class TGrid, class TMipmap>
bool RestoreGrid(TGrid* grid, TMipmap* mipmap, int32_t width, int32_t height, CDecodedTiles<TGrid>* decoded) {
    // The tile counts are checked as well as the result of Resize, because the tiles were decoded
    // for exactly these counts. A 300 x 200 grid of 128-pixel tiles must have 3 across and 2 down.
    if (!grid->Resize(width, height) || grid->tilesAcross != TilesFor(width) ||
        grid->tilesDown != TilesFor(height))
        return false;
    decoded->Install(grid);
    // The levels are derived from the grid, so this has to follow Install.
    mipmap->ResizeLevels();
    mipmap->RebuildLevels();
    return true;
}

}  // namespace

// The width and height keep their old values; they mean nothing while layer is null.
void CMangaLayerPacked::Clear() {
    layer.reset();
    packed32.reset();
    packed8.reset();
    packed1.reset();
}

bool CMangaLayerPacked::Pack(const CMangaLayer& source, CMangaEngine* owner) {
    Clear();
    // The copy stays local until the tiles are packed. layer is set last, so a failure on the way
    // cannot leave a snapshot that looks filled.
    std::unique_ptr<CMangaLayer> copy(new (std::nothrow) CMangaLayer());
    if (!copy) return false;
    // The copy of an 8-bit layer takes the source's halftone screen here.
    copy->CopyProperties(source, owner);
    bool ok = true;
    switch (source.kind) {
        case CMangaLayer::kKind1:
            packed1 = PackGrid(source.tiles1, mode);
            ok = packed1 != nullptr;
            break;
        case CMangaLayer::kKind8:
            packed8 = PackGrid(source.tiles8, mode);
            ok = packed8 != nullptr;
            break;
        case CMangaLayer::kKind32:
            packed32 = PackGrid(source.tiles32, mode);
            ok = packed32 != nullptr;
            break;
        default:
            // A vector layer needs no packer: its objects are already deep copies inside the
            // property copy.
            break;
    }
    if (!ok) {
        Clear();
        return false;
    }
    width = source.GetWidth();
    height = source.GetHeight();
    layer = std::move(copy);
    return true;
}

// Writes to *out alone, so a failure here leaves every layer as it was. A vector snapshot succeeds
// with nothing decoded.
bool CMangaLayerPacked::Decode(TDecoded* out) {
    if (!layer) return false;
    const int32_t across = TilesFor(width), down = TilesFor(height);
    switch (layer->kind) {
        case CMangaLayer::kKind1:
            return packed1 && packed1->Decode(across, down, &out->tiles1);
        case CMangaLayer::kKind8:
            return packed8 && packed8->Decode(across, down, &out->tiles8);
        case CMangaLayer::kKind32:
            return packed32 && packed32->Decode(across, down, &out->tiles32);
        default:
            return true;
    }
}

namespace {

// The recorded properties into the target, and the grids of other depths than its own emptied.
void TakeProperties(const CMangaLayer& recorded, CMangaLayer* target, CMangaEngine* document) {
    target->CopyProperties(recorded, document);
    // Only the grid of the layer's kind holds pixels: what a depth conversion left in another
    // grid goes (an 8-bit layer's halftone tiles are rebuilt below).
    if (recorded.kind != CMangaLayer::kKind32) {
        target->tiles32.DeleteTiles();
        target->mipmap32.ClearLevels();
    }
    if (recorded.kind != CMangaLayer::kKind8) {
        target->tiles8.DeleteTiles();
        target->mipmap8.ClearLevels();
    }
    // The 1-bit grid serves two kinds, as the pixels of a 1-bit layer and the halftone tiles of an
    // 8-bit one, so it is emptied only for 32-bit and vector snapshots.
    if (recorded.kind != CMangaLayer::kKind1 && recorded.kind != CMangaLayer::kKind8) {
        target->tiles1.DeleteTiles();
        target->mipmap1.ClearLevels();
    }
    if (!recorded.IsVector()) target->objects.Clear();
}

// The grid and its reduced levels exchanged between two layers, allocating nothing.
template <class TGrid, class TMipmap>
void SwapGrid(TGrid* a, TMipmap* aLevels, TGrid* b, TMipmap* bLevels) {
    // Level 0 of a mipmap is the grid itself, so this exchanges it; the reduced levels must
    // follow, or they would show the other layer's pixels.
    a->Swap(*b);
    aLevels->SwapReducedLevels(*bLevels);
}

}  // namespace

// Expects decoded to come from a successful Decode of this same snapshot.
bool CMangaLayerPacked::Apply(CMangaLayer* target, CMangaEngine* document, TDecoded* decoded) const {
    if (!layer) return false;
    TakeProperties(*layer, target, document);
    switch (layer->kind) {
        case CMangaLayer::kKind1:
            return RestoreGrid(&target->tiles1, &target->mipmap1, width, height, &decoded->tiles1);
        case CMangaLayer::kKind8:
            if (!RestoreGrid(&target->tiles8, &target->mipmap8, width, height, &decoded->tiles8))
                return false;
            // The order matters: the halftone grid is sized to the 8-bit grid, which must be
            // restored by now, and only then are its tiles drawn.
            target->RefreshHalftone();
            target->UpdateHalftoneTiles();
            return true;
        case CMangaLayer::kKind32:
            return RestoreGrid(&target->tiles32, &target->mipmap32, width, height, &decoded->tiles32);
        default:
            return true;
    }
}

bool CMangaLayerPacked::HeldBy(const CMangaLayer& current) const {
    // The cheap comparisons come first, so the tiles are looked at only when the id, kind and size
    // agree. A vector snapshot is never held, since its objects are not compared.
    if (!layer || !layer->IsRaster() || current.kind != layer->kind || current.id != layer->id ||
        current.GetWidth() != width || current.GetHeight() != height)
        return false;
    const int32_t across = TilesFor(width), down = TilesFor(height);
    auto sized = [&](const auto& grid) { return grid.tilesAcross == across && grid.tilesDown == down; };
    switch (layer->kind) {
        case CMangaLayer::kKind1:
            return packed1 && sized(current.tiles1) && packed1->Holds(current.tiles1);
        case CMangaLayer::kKind8:
            return packed8 && sized(current.tiles8) && packed8->Holds(current.tiles8);
        case CMangaLayer::kKind32:
            return packed32 && sized(current.tiles32) && packed32->Holds(current.tiles32);
        default:
            return false;
    }
}

void CMangaLayerPacked::SwapPixels(CMangaLayer* a, CMangaLayer* b) {
    SwapGrid(&a->tiles32, &a->mipmap32, &b->tiles32, &b->mipmap32);
    SwapGrid(&a->tiles8, &a->mipmap8, &b->tiles8, &b->mipmap8);
    SwapGrid(&a->tiles1, &a->mipmap1, &b->tiles1, &b->mipmap1);
    for (int i = 0; i < 4; ++i) a->histograms[i].swap(b->histograms[i]);
    // The mark says whether the histograms are out of date, so it travels with them.
    std::swap(a->changed, b->changed);
}

// Only the kind is checked here; the caller must have had a true answer from HeldBy for this
// layer.
bool CMangaLayerPacked::ApplyKeeping(CMangaLayer* target, CMangaEngine* document, CMangaLayer* from) const {
    if (!layer || from->kind != layer->kind) return false;
    // Swapping before TakeProperties lets that call empty the grids of other depths that came
    // across too. The other layer receives whatever the target's grids held.
    SwapPixels(target, from);
    TakeProperties(*layer, target, document);
    // The halftone tiles are made anew for the screen the snapshot gives the layer.
    if (layer->kind == CMangaLayer::kKind8) {
        target->RefreshHalftone();
        target->UpdateHalftoneTiles();
    }
    return true;
}

bool CMangaLayerPacked::Unpack(CMangaLayer* target, CMangaEngine* document) {
    TDecoded decoded;
    // Apply runs only after the whole decode has succeeded, which is what keeps the target
    // untouched by damaged tiles.
    return Decode(&decoded) && Apply(target, document, &decoded);
}

int64_t CMangaLayerPacked::GetSize() const {
    // At most one packer exists, so the order of these tests does not matter.
    if (packed1) return packed1->GetCapacity();
    if (packed8) return packed8->GetCapacity();
    if (packed32) return packed32->GetCapacity();
    return layer ? layer->GetMemoryUsage() : 0;
}

}  // namespace tavu
