#include "document/layer_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "document/content_bounds.h"
#include "document/manga_engine.h"
#include "document/release_empty_tiles.h"
#include "image/safe_math.h"
#include "image/size_fit.h"
#include "image/tile_blit.h"

namespace tavu {

namespace {

// The blits between two grids of one depth, destination first.
bool BltGrid(CImageTile32* dst, const TBltInfo8&, int8_t mode, int32_t dx, int32_t dy, CImageTile32* src,
             int32_t sx, int32_t sy, int32_t w, int32_t h) {
    TBltInfo32 op;
    op.mode = mode;
    return BltTileRect32ToTile32(dst, op, dx, dy, src, sx, sy, w, h);
}
bool BltGrid(CImageTile8* dst, const TBltInfo8& op, int8_t, int32_t dx, int32_t dy, CImageTile8* src,
             int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return BltTileRect8ToTile8(dst, op, dx, dy, src, sx, sy, w, h);
}
bool BltGrid(CImageTile1* dst, const TBltInfo8& op, int8_t, int32_t dx, int32_t dy, CImageTile1* src,
             int32_t sx, int32_t sy, int32_t w, int32_t h) {
    return BltTileRect1ToTile1(dst, op, dx, dy, src, sx, sy, w, h);
}

// The whole source blitted into dst at (dx, dy) in the mode (0 copy, 2 OR).
template <class TGrid>
void BltWhole(TGrid* dst, int8_t mode, int32_t dx, int32_t dy, TGrid* src) {
    TBltInfo8 op;
    op.mode = mode;
    BltGrid(dst, op, mode, dx, dy, src, 0, 0, int32_t(src->width), int32_t(src->height));
}

template <class TGrid>
void ReleaseEmpty(TGrid* grid) {
    if constexpr (TGrid::kIs32)
        ReleaseEmptyTiles32(grid);
    else
        grid->ReleaseEmptyTiles();
}

// Calls f with the grid and the mipmap of a raster layer's kind.
template <class F>
void WithRasterGrid(CMangaLayer* layer, F f) {
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            f(&layer->tiles32, &layer->mipmap32);
            break;
        case CMangaLayer::kKind8:
            f(&layer->tiles8, &layer->mipmap8);
            break;
        case CMangaLayer::kKind1:
            f(&layer->tiles1, &layer->mipmap1);
            break;
        default:
            break;
    }
}

int32_t Abs(int32_t v) {
    return int32_t(std::llabs(int64_t(v)));
}

}  // namespace

void CMangaLayer::Offset(int32_t dx, int32_t dy) {
    if (!IsRaster()) return;
    const int32_t cw = owner ? owner->width : GetWidth();
    const int32_t ch = owner ? owner->height : GetHeight();
    WithRasterGrid(this, [&](auto* grid, auto* mipmap) {
        using TGrid = std::remove_pointer_t<decltype(grid)>;
        // The new frame follows what the layer shows: colour bytes left in pixels of alpha 0 are
        // dropped whenever empty tiles are freed, so a frame that counted them would not come back
        // when the move is undone and done again.
        const NRECT r = GetContentBounds(*grid);
        if (r.IsEmpty()) return;
        // Only the used area is carried over: copied by OR into an empty grid of its size.
        TGrid content;
        content.Resize(r.width, r.height);
        TBltInfo8 orOp;
        orOp.mode = 2;
        BltGrid(&content, orOp, 2, 0, 0, grid, r.x, r.y, r.width, r.height);

        const int32_t nx = r.x + prop.ofsx + dx, ny = r.y + prop.ofsy + dy;
        const int32_t px = std::max(nx, 0), py = std::max(ny, 0);
        int32_t qx = std::min(nx, 0), qy = std::min(ny, 0);
        int32_t padX = 0, padY = 0;
        if (Abs(qx) % 128 != 0) {
            padX = 128 - Abs(qx) % 128;
            qx -= padX;
        }
        if (Abs(qy) % 128 != 0) {
            padY = 128 - Abs(qy) % 128;
            qy -= padY;
        }
        int32_t w = cw - qx, h = ch - qy;
        if (cw <= nx + r.width + padX) w = std::max(w, Abs(nx) + r.width + padX);
        if (ch <= ny + r.height + padY) h = std::max(h, Abs(ny) + r.height + padY);

        grid->Resize(w, h);
        BltWhole(grid, 2, px + padX, py + padY, &content);
        ReleaseEmpty(grid);
        mipmap->ResizeLevels();
        if (kind == kKind8) {
            tiles1.Resize(w, h);
            mipmap1.ResizeLevels();
        }
        prop.ofsx = qx;
        prop.ofsy = qy;
    });
}

void CMangaLayer::ReframeGrid(int32_t dx, int32_t dy, int32_t w, int32_t h) {
    WithRasterGrid(this, [&](auto* grid, auto* mipmap) {
        using TGrid = std::remove_pointer_t<decltype(grid)>;
        TGrid former;
        former.Copy(*grid);
        grid->Resize(w, h);
        BltWhole(grid, 0, dx, dy, &former);
        ReleaseEmpty(grid);
        mipmap->ResizeLevels();
        mipmap->RebuildLevels();
    });
    if (kind == kKind8) {
        RefreshHalftone();
        UpdateHalftoneTiles();
    }
}

void CMangaLayer::Crop(int32_t x, int32_t y, int32_t w, int32_t h) {
    ReframeGrid(prop.ofsx - x, prop.ofsy - y, w, h);
    if (IsRaster()) prop.ofsx = prop.ofsy = 0;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        CMangaVector* object = objects.Get(i);
        object->Offset(-x, -y);
        object->ResetThumbnail();
        object->UpdateThumbnail();
    }
    SetVectorSize(w, h);
    ResizeThumbnail();
    UpdatePreviews();
}

NRECT CMangaLayer::GetGridFrame() const {
    return IsRaster() ? NRECT(prop.ofsx, prop.ofsy, GetWidth(), GetHeight()) : NRECT();
}

bool CMangaLayer::SetGridFrame(const NRECT& frame) {
    if (!IsRaster() || frame.width <= 0 || frame.height <= 0) return false;
    NRECT content;
    WithRasterGrid(this, [&](auto* grid, auto*) { content = GetContentBounds(*grid); });
    if (!content.IsEmpty()) {
        content.x += prop.ofsx;
        content.y += prop.ofsy;
        if (!frame.ContainsRect(content)) return false;
    }
    ReframeGrid(prop.ofsx - frame.x, prop.ofsy - frame.y, frame.width, frame.height);
    prop.ofsx = frame.x;
    prop.ofsy = frame.y;
    return true;
}

void ResampleLayer(CMangaLayer* layer, double sx, double sy, bool exact, TProgressCallback progress) {
    if (!layer) return;
    WithRasterGrid(layer, [&](auto* grid, auto* mipmap) {
        using TGrid = std::remove_pointer_t<decltype(grid)>;
        const int32_t w = int32_t(grid->width), h = int32_t(grid->height);
        TGrid former;
        former.Copy(*grid);
        const int32_t nw = TruncToInt32(RoundHalfAway(w * sx)), nh = TruncToInt32(RoundHalfAway(h * sy));
        const NRECT b = former.GetTileBounds();
        if (exact) {
            grid->Resize(nw, nh);
            grid->ResampleFromRect(former, b.x, b.y, b.width, b.height, 1, progress);
        } else {
            TGrid scaled;
            scaled.Resize(nw, nh);
            scaled.ResampleFromRect(former, b.x, b.y, b.width, b.height, 1, progress);
            grid->Resize(std::max(nw, w), std::max(nh, h));
            // Grown both ways, the scaled grid is the layer's grid: taken whole, not copied, so that
            // the enlarged pixels are never held twice.
            if (nw >= w && nh >= h)
                grid->Swap(scaled);
            else
                BltWhole(grid, 0, 0, 0, &scaled);
        }
        ReleaseEmpty(grid);
        mipmap->ResizeLevels();
        mipmap->RebuildLevels();
        if (layer->kind == CMangaLayer::kKind8) {
            layer->RefreshHalftone();
            layer->UpdateHalftoneTiles();
        }
        layer->prop.ofsx = TruncToInt32(sx * layer->prop.ofsx);
        layer->prop.ofsy = TruncToInt32(sy * layer->prop.ofsy);
    });
    for (int32_t i = 0; i < layer->objects.Count(); ++i) layer->objects.Get(i)->Scale(sx, sy, false);
    layer->ResizeThumbnail();
    layer->UpdatePreviews();
}

void RotateLayer(CMangaLayer* layer, double angle, bool antialias, TProgressCallback progress) {
    if (!layer || !layer->IsRaster()) return;
    // Exact quarter and half turns land on whole pixels: nearest sampling keeps them sharp.
    constexpr double kQuarter = 1.5707963267948966, kHalf = 3.141592653589793;
    if (angle == kQuarter || angle == -kQuarter || angle == kHalf || angle == -kHalf) antialias = false;
    int32_t dx = 0, dy = 0;
    WithRasterGrid(layer, [&](auto* grid, auto* mipmap) {
        using TGrid = std::remove_pointer_t<decltype(grid)>;
        const int32_t w = int32_t(grid->width), h = int32_t(grid->height);
        double ew = 0, eh = 0;
        GetRotatedExtent(NRECT(0, 0, w, h), angle, &ew, &eh);
        ew += 4;
        eh += 4;
        dx = TruncToInt32((ew - w) * 0.5);
        dy = TruncToInt32((eh - h) * 0.5);
        TGrid former;
        former.Copy(*grid);
        grid->Resize(TruncToInt32(ew), TruncToInt32(eh));
        const double pair[2] = {1.0, 1.0};
        grid->RotateFrom(former, angle, 1.0, antialias, pair, int32_t(former.width / 2),
                         int32_t(former.height / 2), progress);
        ReleaseEmpty(grid);
        mipmap->ResizeLevels();
    });
    layer->prop.ofsx -= dx;
    layer->prop.ofsy -= dy;
    layer->Offset(0, 0);
    layer->ResizeThumbnail();
    layer->UpdatePreviews();
}

namespace {

bool HasCoverage(const uint32_t* pixels) {
    for (int32_t i = 0; i < 128 * 128; ++i)
        if (pixels[i] >> 24) return true;
    return false;
}

// The transparency of a 32-bit tile as the tile of the same place in an 8-bit grid, or as covered
// pixels in a 1-bit one (bit i & 7 of byte i / 8 of a row); a tile with nothing in it makes none.
// Every pixel of the new tile is written.
template <class Grid>
void PutTileAlpha(const uint32_t* pixels, Grid* grid, int32_t column, int32_t row) {
    if (!HasCoverage(pixels)) return;
    auto* tile = grid->CreateUnclearedTile(column, row);
    for (int32_t j = 0; j < 128; ++j) {
        uint8_t* out = Grid::TileRow(tile, j);
        const uint32_t* in = pixels + j * 128;
        if constexpr (Grid::kIs1) {
            for (int32_t b = 0; b < 16; ++b) {
                uint8_t byte = 0;
                for (int32_t k = 0; k < 8; ++k) byte |= uint8_t((in[b * 8 + k] >> 24) != 0) << k;
                out[b] = byte;
            }
        } else {
            for (int32_t i = 0; i < 128; ++i) out[i] = uint8_t(in[i] >> 24);
        }
    }
}

}  // namespace

bool ReduceLayerDepth(CMangaLayer* layer) {
    if (!layer) return false;
    if (layer->kind == CMangaLayer::kKind32) {
        CImageTile32& tiles = layer->tiles32;
        bool oneColour = true, opaque = true, seen = false;
        uint32_t rgb = 0;
        for (int32_t r = 0; r < tiles.tilesDown && (oneColour || opaque); ++r)
            for (int32_t c = 0; c < tiles.tilesAcross && (oneColour || opaque); ++c) {
                const CImage32* tile = tiles.GetTile(c, r);
                if (!tile) continue;
                const uint32_t* pixels = tile->pixels;
                if (!seen) {
                    const uint32_t* first = std::find_if(pixels, pixels + 128 * 128, [](uint32_t p) { return p >> 24; });
                    if (first == pixels + 128 * 128) continue;
                    rgb = *first & 0xffffff;
                    seen = true;
                }
                // Without a branch per pixel, so that the loop runs on whole vectors: the colour bits
                // that differ from the first covered pixel's, and whether any covered pixel is partly
                // transparent.
                uint32_t differ = 0, partial = 0;
                for (int32_t i = 0; i < 128 * 128; ++i) {
                    const uint32_t p = pixels[i], a = p >> 24;
                    differ |= (p ^ rgb) & (a ? 0xffffffu : 0u);
                    partial |= uint32_t(a - 1u < 254u);
                }
                if (differ) oneColour = opaque = false;
                if (partial) opaque = false;
            }
        // Both results need one colour; opaque pixels as well make the layer 1-bit.
        if (!oneColour) return false;
        const int32_t w = int32_t(tiles.width), h = int32_t(tiles.height);
        if (opaque) {
            layer->kind = CMangaLayer::kKind1;
            layer->tiles1.Resize(w, h);
        } else {
            layer->kind = CMangaLayer::kKind8;
            layer->tiles8.Resize(w, h);
        }
        for (int32_t r = 0; r < tiles.tilesDown; ++r)
            for (int32_t c = 0; c < tiles.tilesAcross; ++c) {
                const CImage32* tile = tiles.GetTile(c, r);
                if (!tile) continue;
                if (opaque)
                    PutTileAlpha(tile->pixels, &layer->tiles1, c, r);
                else
                    PutTileAlpha(tile->pixels, &layer->tiles8, c, r);
                // Each converted tile is freed at once, so the two depths never both hold the page:
                // kept for later, the first megabytes of them would stay beside the new tiles.
                tiles.FreeTile(c, r);
            }
        if (opaque)
            layer->mipmap1.ResizeLevels();
        else
            layer->mipmap8.ResizeLevels();
        if (seen) layer->prop.color = 0xff000000u | rgb;
        layer->ResizeThumbnail();
        layer->UpdatePreviews();
        layer->ComputeHistograms();
        tiles.DeleteTiles();
        return true;
    }
    if (layer->kind == CMangaLayer::kKind8) {
        CImageTile8& tiles = layer->tiles8;
        for (int32_t r = 0; r < tiles.tilesDown; ++r)
            for (int32_t c = 0; c < tiles.tilesAcross; ++c) {
                const CImage8* tile = tiles.GetTile(c, r);
                if (!tile) continue;
                for (int32_t i = 0; i < 128 * 128; ++i)
                    if (tile->pixels[i] != 0 && tile->pixels[i] != 255) return false;
            }
        layer->kind = CMangaLayer::kKind1;
        layer->tiles1.Resize(int32_t(tiles.width), int32_t(tiles.height));
        for (int32_t r = 0; r < tiles.tilesDown; ++r)
            for (int32_t c = 0; c < tiles.tilesAcross; ++c) {
                const CImage8* tile = tiles.GetTile(c, r);
                if (!tile) continue;
                for (int32_t j = 0; j < 128; ++j)
                    for (int32_t i = 0; i < 128; ++i)
                        if (tile->pixels[j * 128 + i]) layer->tiles1.SetPixel(c * 128 + i, r * 128 + j, 1);
            }
        layer->mipmap1.ResizeLevels();
        layer->ResizeThumbnail();
        layer->UpdatePreviews();
        layer->ComputeHistograms();
        tiles.DeleteTiles();
        return true;
    }
    return false;
}

}  // namespace tavu
