// Converting the active layer between depths, baking its halftone screen, making it opaque and
// turning a drawing into line art. Each runs with the document's busy flag set, so the redraws
// that the progress window's message pumping may trigger leave the half-converted layer alone.
// Progress is reported, but a conversion always runs to its end.
#include <algorithm>

#include "document/manga_engine.h"
#include "image/blend_pixel.h"
#include "image/pixel_value.h"
#include "image/plot_tile_pixel.h"

namespace tavu {

namespace {

// The layer's busy flag for the length of one conversion.
class CBusyScope {
public:
    explicit CBusyScope(CMangaEngine* document) : document_(document) { document_->busy = true; }
    ~CBusyScope() { document_->busy = false; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    CMangaEngine* document_;
};

// Calls f(x, y, value) for every pixel of the source that lies in a present tile and inside the
// grid, row by row; absent tiles read 0, and every rule below writes nothing for 0. Progress is
// reported once per row.
template <class TGrid, class F>
void ForEachSourcePixel(const TGrid& source, TProgressCallback progress, F f) {
    const int32_t w = int32_t(source.width), h = int32_t(source.height);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t tx = 0; tx < source.tilesAcross; ++tx) {
            if (!source.GetTile(tx, y >> 7)) continue;
            const int32_t x1 = std::min(w, (tx + 1) * 128);
            for (int32_t x = tx * 128; x < x1; ++x) f(x, y, source.GetPixel(x, y));
        }
        ReportProgressRatio(progress, y, h);
    }
}

// The luminance of a pixel laid over opaque white.
uint32_t LuminanceOverWhite(uint32_t pixel) {
    uint32_t d = 0xffffffffu;
    BlendPixelOver(d, pixel, 255);
    return PixelLuminance(d);
}

// The tail every depth conversion shares: the source depth emptied, the copy rebuilt, the target
// levels sized and the previews drawn.
void FinishConversion(CMangaEngine* document, CMangaLayer* layer, uint8_t from) {
    switch (from) {
        case CMangaLayer::kKind32:
            layer->tiles32.DeleteTiles();
            layer->mipmap32.ClearLevels();
            break;
        case CMangaLayer::kKind8:
            layer->tiles8.DeleteTiles();
            layer->mipmap8.ClearLevels();
            break;
        default:
            layer->tiles1.DeleteTiles();
            layer->mipmap1.ClearLevels();
            break;
    }
    document->RefreshActiveCopy();
    layer->ResizeLevels();
    layer->UpdatePreviews();
    // Its histograms are counted again once it has been left alone for a while.
    layer->MarkChanged();
}

}  // namespace

void CMangaEngine::ConvertLayerTo1(TProgressCallback progress) {
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind == CMangaLayer::kKind1 || !layer->IsRaster()) return;
    CBusyScope scope(this);
    const uint8_t from = layer->kind;
    layer->kind = CMangaLayer::kKind1;
    CImageTile1& target = layer->tiles1;
    if (from == CMangaLayer::kKind8) {
        target.Resize(int32_t(layer->tiles8.width), int32_t(layer->tiles8.height));
        const bool screen = layer->prop.halftoneType != 0;
        ForEachSourcePixel(layer->tiles8, progress, [&](int32_t x, int32_t y, uint8_t s) {
            if (s == 0) return;
            const bool ink = screen ? layer->halftone.GetBit(x, y, s) != 0 : s >= 128;
            if (ink) target.SetPixel(x, y, 1);
        });
    } else {
        target.Resize(int32_t(layer->tiles32.width), int32_t(layer->tiles32.height));
        ForEachSourcePixel(layer->tiles32, progress, [&](int32_t x, int32_t y, uint32_t s) {
            if ((s >> 24) != 0 && LuminanceOverWhite(s) < 128) target.SetPixel(x, y, 1);
        });
    }
    FinishConversion(this, layer, from);
}

void CMangaEngine::ConvertLayerTo8(bool applyColor, TProgressCallback progress) {
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind == CMangaLayer::kKind8 || !layer->IsRaster()) return;
    CBusyScope scope(this);
    const uint8_t from = layer->kind;
    layer->kind = CMangaLayer::kKind8;
    CImageTile8& target = layer->tiles8;
    if (from == CMangaLayer::kKind1) {
        target.Resize(int32_t(layer->tiles1.width), int32_t(layer->tiles1.height));
        const uint8_t v = applyColor ? uint8_t(255 - PixelLuminance(layer->prop.color)) : 255;
        ForEachSourcePixel(layer->tiles1, progress, [&](int32_t x, int32_t y, uint8_t bit) {
            if (bit) target.SetPixel(x, y, v);
        });
        if (applyColor) layer->prop.color = 0xff000000u;
    } else {
        target.Resize(int32_t(layer->tiles32.width), int32_t(layer->tiles32.height));
        ForEachSourcePixel(layer->tiles32, progress, [&](int32_t x, int32_t y, uint32_t s) {
            const uint8_t a = uint8_t(s >> 24);
            const uint8_t d = uint8_t(255 - PixelLuminance(s));
            if (a != 0 && d != 0) target.BlendPixel(x, y, d, a);
        });
    }
    FinishConversion(this, layer, from);
}

void CMangaEngine::ConvertLayerTo32(TProgressCallback progress) {
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind == CMangaLayer::kKind32 || !layer->IsRaster()) return;
    CBusyScope scope(this);
    const uint8_t from = layer->kind;
    layer->kind = CMangaLayer::kKind32;
    CImageTile32& target = layer->tiles32;
    const uint32_t colour = layer->prop.color;
    if (from == CMangaLayer::kKind1) {
        target.Resize(int32_t(layer->tiles1.width), int32_t(layer->tiles1.height));
        ForEachSourcePixel(layer->tiles1, progress, [&](int32_t x, int32_t y, uint8_t bit) {
            if (bit) target.SetPixel(x, y, colour);
        });
    } else {
        target.Resize(int32_t(layer->tiles8.width), int32_t(layer->tiles8.height));
        ForEachSourcePixel(layer->tiles8, progress, [&](int32_t x, int32_t y, uint8_t s) {
            if (s != 0) PlotTilePixelOnTransparent32(&target, x, y, colour, s);
        });
    }
    FinishConversion(this, layer, from);
}

void CMangaEngine::FixLayerHalftone(TProgressCallback progress) {
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind != CMangaLayer::kKind8) return;
    CBusyScope scope(this);
    CImageTile8& grid = layer->tiles8;
    ForEachSourcePixel(grid, progress, [&](int32_t x, int32_t y, uint8_t s) {
        if (s != 0) grid.SetPixel(x, y, layer->halftone.GetBit(x, y, s) ? 255 : 0);
    });
    RefreshActiveCopy();
    layer->SetHalftone(0, layer->prop.halftoneLine, true);
    layer->UpdatePreviews();
    // Its histograms are counted again once it has been left alone for a while.
    layer->MarkChanged();
}

namespace {

// Every tile of a 32-bit layer, created transparent where missing, through one pixel operation;
// progress once per tile row.
void PixelOpOnEveryTile(CImageTile32* grid, int32_t operation, uint32_t colour, TProgressCallback progress) {
    for (int32_t i = 0; i < grid->tilesDown; ++i) {
        for (int32_t j = 0; j < grid->tilesAcross; ++j) {
            if (CImage32* tile = grid->GetOrCreateTile(j, i)) tile->PixelOp(operation, colour);
        }
        ReportProgressStep(progress, i, grid->tilesDown);
    }
}

}  // namespace

void CMangaEngine::MakeLayerOpaque(TProgressCallback progress) {
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind != CMangaLayer::kKind32) return;
    CBusyScope scope(this);
    PixelOpOnEveryTile(&layer->tiles32, 4, 0xffffffffu, progress);
    RefreshActiveCopy();
    layer->mipmap32.ResizeLevels();
    layer->UpdatePreviews();
    // Its histograms are counted again once it has been left alone for a while.
    layer->MarkChanged();
}

void CMangaEngine::ConvertLayerToLine(uint32_t colour, TProgressCallback progress) {
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind != CMangaLayer::kKind32) return;
    CBusyScope scope(this);
    PixelOpOnEveryTile(&layer->tiles32, 5, colour, progress);
    RefreshActiveCopy();
    layer->mipmap32.ResizeLevels();
    layer->UpdatePreviews();
    // Its histograms are counted again once it has been left alone for a while.
    layer->MarkChanged();
}

}  // namespace tavu
