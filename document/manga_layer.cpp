/*
 * Holds one layer's pixels or vector objects, with the reduced levels, thumbnails and histograms
 * that go with them. The kind decides which of the three grids is in use, and most methods switch
 * on it, so it must be set before they run. CopyFrom takes over properties first and pixels
 * second, then recounts the histograms. MarkChanged leaves the histograms out of date until
 * ComputeHistograms runs and SetHistograms clears the mark.
 */
#include "document/manga_layer.h"

#include <cmath>
#include <vector>

#include "document/manga_engine.h"
#include "image/histogram_count.h"
#include "image/parallel_for.h"
#include "image/time_ms.h"

namespace tavu {

// Each mipmap gets a pointer to the grid inside this same object as its level 0. Copies must
// therefore go through CopyFrom, which copies tiles; copied pointers would still refer to the
// source's grids.
CMangaLayer::CMangaLayer() {
    for (std::vector<uint32_t>& h : histograms) h.assign(256, 0);
    mipmap32.SetLevel0(&tiles32);
    mipmap8.SetLevel0(&tiles8);
    mipmap1.SetLevel0(&tiles1);
    mipmap32.ResizeLevels();
    mipmap8.ResizeLevels();
    mipmap1.ResizeLevels();
}

CMangaLayer::~CMangaLayer() = default;

namespace {

// Deep copies of the reduced levels 1 to 7, which keep the sizes of the source's.
template <class TMipmap>
void CopyLevels(TMipmap* dst, const TMipmap& src) {
    // Level 0 is left out because it is the layer's own grid, which CopyFrom has already copied.
    for (int i = 1; i <= 7; ++i) {
        if (dst->levels[i] && src.levels[i]) dst->levels[i]->Copy(*src.levels[i]);
    }
}

template <class TGrid>
int64_t GridBytes(const TGrid& grid, int64_t perTile) {
    return int64_t(grid.CountTiles()) * perTile;
}

template <class TMipmap>
int64_t LevelBytes(const TMipmap& mipmap, int64_t perTile) {
    int64_t sum = 0;
    // Starting at level 1 keeps the full-size grid, charged by GridBytes, from being counted
    // twice.
    for (int i = 1; i <= 7; ++i) {
        if (mipmap.levels[i]) sum += GridBytes(*mipmap.levels[i], perTile);
    }
    return sum;
}

// The six grids of a layer or an object, with the fixed cost of a tile of each.
template <class T>
int64_t RasterBytes(const T& r) {
    // The reduced levels of the 1-bit grid are charged at the 8-bit tile size, unlike the grid
    // itself.
    return GridBytes(r.tiles1, CMangaLayer::kTileBytes1) + GridBytes(r.tiles8, CMangaLayer::kTileBytes8) +
           GridBytes(r.tiles32, CMangaLayer::kTileBytes32) + LevelBytes(r.mipmap1, CMangaLayer::kTileBytes8) +
           LevelBytes(r.mipmap8, CMangaLayer::kTileBytes8) +
           LevelBytes(r.mipmap32, CMangaLayer::kTileBytes32);
}

}  // namespace

// Replaces all objects with copies that belong to this layer's owner, so owner must be set
// beforehand, as CopyProperties does.
void CMangaLayer::CopyObjectsFrom(const CMangaLayer& source) {
    objects.Clear();
    for (int32_t i = 0; i < source.objects.Count(); ++i) {
        CMangaVector* copy = objects.AddNew(nullptr);
        // When no further object can be added, the layer keeps the ones copied so far.
        if (!copy) break;
        copy->Assign(*source.objects.Get(i), owner);
    }
    // The loop runs over the objects actually copied, which may be fewer than the source has.
    for (int32_t i = 0; i < objects.Count(); ++i) objects.SetSelected(i, source.objects.IsSelected(i));
}

// Copies everything except the raster pixels, their levels and the histograms. The owner and kind
// come first because the steps below depend on them.
void CMangaLayer::CopyProperties(const CMangaLayer& source, CMangaEngine* newOwner) {
    owner = newOwner;
    prop = source.prop;
    kind = source.kind;
    id = source.id;
    group = source.group;
    objectScroll = source.objectScroll;
    // GetWidth reads the source's grid for a raster kind, so the vector size is filled in for
    // every kind.
    vectorWidth = source.GetWidth();
    vectorHeight = source.GetHeight();
    if (kind == kKind8) SetHalftone(source.prop.halftoneType, source.prop.halftoneLine, true);
    if (kind == kKindVector) CopyObjectsFrom(source);
    thumb32.Copy(source.thumb32);
    thumb8.Copy(source.thumb8);
}

// Only the grid of the source's kind is copied; this layer's other two grids are not touched.
void CMangaLayer::CopyFrom(const CMangaLayer& source, CMangaEngine* newOwner) {
    CopyProperties(source, newOwner);
    switch (kind) {
        case kKind32:
            tiles32.Copy(source.tiles32);
            CopyLevels(&mipmap32, source.mipmap32);
            break;
        case kKind8:
            tiles8.Copy(source.tiles8);
            CopyLevels(&mipmap8, source.mipmap8);
            // The halftone tiles are brought up to date after the new 8-bit pixels are in place.
            RefreshHalftone();
            UpdateHalftoneTiles();
            break;
        case kKind1:
            tiles1.Copy(source.tiles1);
            CopyLevels(&mipmap1, source.mipmap1);
            break;
        default:
            break;
    }
    ComputeHistograms();
}

// Modes other than 1, 2 and 3 give 12.
int8_t CMangaLayer::GetBlendOp() const {
    switch (prop.mode) {
        case 1:
            return 13;
        case 2:
            return 14;
        case 3:
            return 23;
        default:
            return 12;
    }
}

// Differs from GetBlendOp in one case: 12 becomes 25. Mode 0 thus gives 25 here, while mode 2
// gives 14 in both.
int8_t CMangaLayer::GetBaseBlendOp() const {
    const int8_t op = GetBlendOp();
    return op == 12 ? 25 : op;
}

int32_t CMangaLayer::GetWidth() const {
    switch (kind) {
        case kKind1:
            return int32_t(tiles1.width);
        case kKind8:
            return int32_t(tiles8.width);
        case kKind32:
            return int32_t(tiles32.width);
        default:
            return vectorWidth;
    }
}

int32_t CMangaLayer::GetHeight() const {
    switch (kind) {
        case kKind1:
            return int32_t(tiles1.height);
        case kKind8:
            return int32_t(tiles8.height);
        case kKind32:
            return int32_t(tiles32.height);
        default:
            return vectorHeight;
    }
}

// Adds the view cache at 4 bytes a pixel and, for a vector layer, the grids of each object.
int64_t CMangaLayer::GetMemoryUsage() const {
    int64_t sum = RasterBytes(*this) + int64_t(viewCache.width) * 4 * viewCache.height;
    if (kind == kKindVector) {
        for (int32_t i = 0; i < objects.Count(); ++i) sum += RasterBytes(*objects.Get(i));
    }
    return sum;
}

void CMangaLayer::MarkChanged() {
    changed = true;
    changeTime = GetTimeMs();
}

void CMangaLayer::CountTileHistograms(const CImage32& tile, CHistogramCounter& counter) {
    counter.CountRGB(tile.pixels, int64_t(tile.width) * tile.height);
}

void CMangaLayer::CountTileHistograms(const CImage8& tile, CHistogramCounter& counter) {
    // Each row is found through RowOffset, so the rows need not follow one another without gaps.
    for (int32_t y = 0; y < tile.height; ++y) counter.Count8(tile.pixels + tile.RowOffset(y), tile.width);
}

void CMangaLayer::SetHistograms(const CHistogramCounters& counters) {
    // The counters fill four blocks of 256 bins in one array; histogram 2, for example, takes bins
    // 512 to 767.
    std::vector<uint32_t> bins(4 * 256, 0);
    counters.AddTo(bins.data());
    for (size_t h = 0; h < 4; ++h) histograms[h].assign(bins.begin() + h * 256, bins.begin() + h * 256 + 256);
    // Red, green and blue together: each pixel counts once in each of its three channels' bins.
    if (kind == kKind32)
        for (size_t i = 0; i < 256; ++i) histograms[0][i] = histograms[1][i] + histograms[2][i] + histograms[3][i];
    // Only histograms that were set are current: those that ran out of memory are counted again.
    changed = false;
}

void CMangaLayer::ComputeHistograms() {
    // Whole tiles are counted, also pixels beyond the layer's width and height. A layer the size
    // of a page is counted on the worker threads, a stretch of tiles each: the counts are the same
    // in any order.
    CHistogramCounters counters(kind == kKind32);
    // A 1-bit or vector layer has 0 slots here, so no tile is counted for it.
    const int32_t slots = kind == kKind32 ? tiles32.tileSlots : kind == kKind8 ? tiles8.tileSlots : 0;
    ParallelRanges(slots, kHistogramTilesPerRange, [&](int64_t begin, int64_t end) {
        counters.With([&](CHistogramCounter& counter) {
            for (int64_t t = begin; t < end; ++t) {
                // Slots without a tile are skipped, so absent areas add nothing to the counts.
                if (kind == kKind32 && tiles32.tiles[t]) CountTileHistograms(*tiles32.tiles[t], counter);
                if (kind == kKind8 && tiles8.tiles[t]) CountTileHistograms(*tiles8.tiles[t], counter);
            }
        });
    });
    SetHistograms(counters);
}

// With shift held the move keeps to its longer axis. For moveX 3 and moveY -8 this returns 0 and
// GetMoveOffsetY returns -8. Equal lengths pass neither test, so a diagonal move keeps both parts.
double CMangaLayer::GetMoveOffsetX(bool shiftHeld) const {
    if (shiftHeld && std::fabs(prop.moveY) > std::fabs(prop.moveX)) return 0.0;
    return prop.moveX;
}

double CMangaLayer::GetMoveOffsetY(bool shiftHeld) const {
    if (shiftHeld && std::fabs(prop.moveX) > std::fabs(prop.moveY)) return 0.0;
    return prop.moveY;
}

// The order matters: the kind selects the grid to resize, and ResizeLevels must find that grid at
// its new size.
void CMangaLayer::SetUpEmpty(uint8_t newKind, int32_t w, int32_t h) {
    SetVectorSize(w, h);
    kind = newKind;
    switch (kind) {
        case kKind1:
            tiles1.Resize(w, h);
            break;
        case kKind8:
            tiles8.Resize(w, h);
            break;
        case kKind32:
            tiles32.Resize(w, h);
            break;
        default:
            break;
    }
    ResizeLevels();
    ResizeThumbnail();
    ClearThumbnail();
}

// Handles just the levels of the current kind; a vector layer has none of its own to resize.
void CMangaLayer::ResizeLevels() {
    switch (kind) {
        case kKind1:
            mipmap1.ResizeLevels();
            break;
        case kKind8:
            mipmap8.ResizeLevels();
            break;
        case kKind32:
            mipmap32.ResizeLevels();
            break;
        default:
            break;
    }
}

}  // namespace tavu
