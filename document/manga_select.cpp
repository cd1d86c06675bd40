/*
 * Keeps everything derived from a selection mask in step with it: the reduced levels, the small
 * preview, the outline and the byte that classifies its shape. The canvas operations change the
 * mask first, then size the levels, rebuild them with the preview, rebuild the outline and correct
 * the shape byte last. For other edits the caller changes the mask and picks the cheapest matching
 * refresh, over a rectangle, from empty or by plain filling. Those refreshes leave the outline and
 * the shape byte alone.
 */
#include "document/manga_select.h"

#include <algorithm>

#include "image/blt_info.h"
#include "image/size_fit.h"
#include "image/tile_blit.h"
#include "image/tile_side.h"
#include "image/time_ms.h"

namespace tavu {

namespace {

// Widens outwards to whole tiles, so (130, 5, 10, 10) becomes (128, 0, 128, 128).
NRECT TileAligned(int32_t x, int32_t y, int32_t width, int32_t height) {
    NRECT r(x, y, width, height);
    r.AlignToGrid(kTileSide);
    return r;
}

// Every pixel of the rectangle (inside the mask) is 255.
bool AllSelected(const CImageTile8& mask, const NRECT& r) {
    for (int32_t y = r.y; y < r.Bottom(); ++y)
        for (int32_t x = r.x; x < r.Right();) {
            // Walks one tile's run at a time: x = 130 gives 130 | 127 = 255, so the run ends at
            // 256 or at the rectangle's edge. The sum is 64-bit so that it cannot overflow.
            const int32_t end = int32_t(std::min<int64_t>(r.Right(), (int64_t(x) | (kTileSide - 1)) + 1));
            const CImage8* tile = mask.GetTile(x / kTileSide, y / kTileSide);
            // An absent tile stands for zeros. An empty rectangle never gets here and counts as
            // selected, so callers test for emptiness themselves.
            if (!tile) return false;
            const uint8_t* row = CImageTile8::TileRow(tile, y) + (x & (kTileSide - 1));
            if (!std::all_of(row, row + (end - x), [](uint8_t v) { return v == 255; })) return false;
            x = end;
        }
    return true;
}

}  // namespace

CMangaSelect::CMangaSelect() {
    mipmap.SetLevel0(&mask);
    mipmap.ResizeLevels();
}

CMangaSelect::~CMangaSelect() = default;

void CMangaSelect::Resample(int32_t width, int32_t height, TProgressCallback progress) {
    if (mask.HasTiles()) {
        // Only the allocated part of the old mask is read.
        CImageTile8 old;
        // The mask is both source and target, and resizing comes first, so the old pixels are read
        // from a copy.
        old.Copy(mask);
        mask.Resize(width, height);
        const NRECT b = old.GetTileBounds();
        mask.ResampleFromRect(old, b.x, b.y, b.width, b.height, 1, progress);
    } else {
        mask.Resize(width, height);
    }
    mipmap.ResizeLevels();
    RebuildLevels();
    ants.Build(mask);
    KeepShapeTrueToMask();
}

void CMangaSelect::ResizeCanvas(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (mask.HasTiles()) {
        CImageTile8 old;
        old.Copy(mask);
        mask.Resize(width, height);
        TBltInfo8 info;
        info.mode = 2;  // OR into the empty mask: a copy
        // The offsets are negated because old pixel (x, y) becomes (0, 0): an x of -70 puts the
        // old left edge at column 70.
        BltTileRect8ToTile8(&mask, info, -x, -y, &old, 0, 0, int32_t(old.width), int32_t(old.height));
    } else {
        mask.Resize(width, height);
    }
    mipmap.ResizeLevels();
    RebuildLevels();
    ants.Build(mask);
    KeepShapeTrueToMask();
}

void CMangaSelect::Clear() {
    mask.DeleteTiles();
    mipmap.ClearLevels();
    ClearPreview();
    ants.Free();
    shapeKind = kShapeNone;
}

void CMangaSelect::KeepShapeTrueToMask() {
    const NRECT bounds = mask.GetPixelBounds();
    if (bounds.IsEmpty()) {
        shapeKind = kShapeNone;
    } else if (shapeKind == kShapeNone) {
        shapeKind = kShapeOther;
    } else if (shapeKind != kShapeOther) {
        // A whole-canvas selection on a canvas that then grows becomes a rectangle. A rectangle
        // that comes to fill the canvas stays one, as neither branch applies.
        if (!AllSelected(mask, bounds))
            shapeKind = kShapeOther;
        else if (!bounds.IsFullSize(int32_t(mask.width), int32_t(mask.height)))
            shapeKind = kShapeRect;
    }
}

bool CMangaSelect::IsEmpty() const {
    // Stops at the first tile with a pixel above 0.
    for (int32_t i = 0; i < mask.tileSlots; ++i)
        if (mask.tiles[i] && !mask.tiles[i]->IsEmpty()) return false;
    return true;
}

bool CMangaSelect::IsShapeTrueToMask() const {
    const NRECT bounds = mask.GetPixelBounds();
    switch (shapeKind) {
        case kShapeNone:
            return bounds.IsEmpty();
        case kShapeRect:
            return !bounds.IsEmpty() && AllSelected(mask, bounds);
        case kShapeAll:
            return bounds.IsFullSize(int32_t(mask.width), int32_t(mask.height)) && AllSelected(mask, bounds);
        default:
            return true;
    }
}

void CMangaSelect::ResizePreview() {
    NRECT fitted;
    FitSizeKeepAspect(kPreviewBox, kPreviewBox, int32_t(mask.width), int32_t(mask.height), &fitted);
    preview.Resize(fitted.width, fitted.height);
}

void CMangaSelect::UpdatePreview() {
    UpdatePreviewRect(0, 0, int32_t(mask.width), int32_t(mask.height));
}

void CMangaSelect::UpdatePreviewRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    preview.ResampleFromRect(mask, x, y, width, height, 0, nullptr);
}

void CMangaSelect::RebuildLevels() {
    mipmap.RebuildLevels();
    UpdatePreview();
}

void CMangaSelect::UpdateRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const NRECT r = TileAligned(x, y, width, height);
    mipmap.RebuildLevelsRect(r.x, r.y, r.width, r.height, kGridReducedLevels);
    UpdatePreviewRect(r.x, r.y, r.width, r.height);
}

void CMangaSelect::RebuildWithin(int32_t x, int32_t y, int32_t width, int32_t height) {
    const NRECT r = TileAligned(x, y, width, height);
    // Tiles outside the rectangle still show the old mask and the partial rebuild would not reach
    // them, so everything is emptied first.
    mipmap.ClearLevels();
    mipmap.RebuildLevelsRect(r.x, r.y, r.width, r.height, kGridReducedLevels);
    ClearPreview();
    UpdatePreviewRect(r.x, r.y, r.width, r.height);
}

void CMangaSelect::ClearLevels() {
    mipmap.ClearLevels();
    ClearPreview();
}

void CMangaSelect::FillLevels() {
    for (int i = 1; i <= kGridReducedLevels; ++i) mipmap.levels[i]->Fill(255);
    preview.Fill(255);
}

void CMangaSelect::MarkChanged() {
    changed = 1;
    changeTime = GetTimeMs();
}

int64_t CMangaSelect::GetMemoryUsage() const {
    int64_t tiles = mask.CountTiles();
    // Level 0 is the mask, already counted above; starting at 0 would count it twice.
    for (int i = 1; i <= kGridReducedLevels; ++i) tiles += mipmap.levels[i]->CountTiles();
    return tiles * int64_t(CImageTile8::kTileBytes);
}

}  // namespace tavu
