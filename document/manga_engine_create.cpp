// Sizing the canvas, starting a document with its first layer, giving a document the structure
// of another, the navigator's reduced rendering, and the two point queries of the tools.
#include "document/layer_name_message.h"
#include "document/manga_engine.h"

#include <new>

#include "document/layer_memory.h"
#include "image/blend_pixel.h"
#include "image/picture_size_note.h"
#include "image/tile_blit.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "vector/render_params.h"

namespace tavu {

// The size is clamped first, and everything below is sized from the members width and height, so
// code that runs afterwards should read those and not the numbers it passed in.
void CMangaEngine::SetCanvasSize(int32_t w, int32_t h) {
    ClampCanvasSize(w, h);
    width = w;
    height = h;
    ReleaseCaches();
    compositeCache.Resize(width, height);
    // Made before the old one goes, so that running out of memory leaves nothing freed twice.
    uint32_t** rows = new uint32_t*[size_t(height)]();
    delete[] rowCache;
    rowCache = rows;
    // Has to match the length of the array just installed, whose entries all start as null.
    rowCacheCount = height;
    workMaskA.Resize(width, height);
    workMaskB.Resize(width, height);
    workColor.Resize(width, height);
    rangeMask.Resize(width, height);
    activeCopy32_.Resize(width, height);
    activeCopy8_.Resize(width, height);
    activeCopy1_.Resize(width, height);
    selectCopy.Resize(width, height);
    // The navigator's picture of the canvas, at the scale the navigator shows it (it makes it again
    // when its box is another): a document without it is not whole.
    const double s = NavigatorReducedScale(width, height);
    // The product is cut to a whole number, so a side of 10 at a scale of 0.05 gives 0.5, then 0;
    // it is raised to 1 so that the picture is never empty.
    const int32_t rw = int32_t(width * s), rh = int32_t(height * s);
    if (!reducedImage.Resize(rw > 0 ? rw : 1, rh > 0 ? rh : 1)) throw std::bad_alloc();
    // Stored only once the picture has its new size, so the scale describes the picture that is
    // there.
    reducedScale = s;
}

// Leaves a canvas with no layers and, if it could be made, one cleared selection of the canvas
// size. NewDocument builds on this state.
bool CMangaEngine::InitCanvas(int32_t w, int32_t h) {
    SetCanvasSize(w, h);
    layers.Clear();
    selects.Clear();
    int32_t index = 0;
    if (CMangaSelect* select = AddSelection(&index)) {
        select->mask.Resize(width, height);
        select->mipmap.ResizeLevels();
        select->ResizePreview();
        select->ClearPreview();
    }
    // This counter numbers the names of new layers; starting from 0, the first one is named with
    // 1.
    layerCount = 0;
    return true;
}

bool CMangaEngine::NewDocument(int32_t w, int32_t h, uint8_t kind) {
    InitCanvas(w, h);
    int32_t index = 0;
    CMangaLayer* layer = layers.AddNew(&index);
    layers.DeselectAll();
    layers.NormalizeSelection();
    if (layer) {
        // The owner is set before the layer is set up, and the histograms are counted last, so the
        // new layer starts out as unchanged.
        layer->owner = this;
        layer->SetUpEmpty(kind, w, h);
        ++layerCount;
        layer->prop.name = GetMessageText(kMsgLayer) + IntToString(layerCount);
        layer->ComputeHistograms();
    }
    // Comes after the layer has its grid and name, since this makes it the document's active
    // layer.
    SetActiveLayer(GetActiveLayerIndex());
    return true;
}

namespace {

// The second half of every NewFrom operation: the pixels are in the active layer's grid.
void FinishNewFrom(CMangaEngine* document, CMangaLayer* layer) {
    // Runs only once the pixels are in place, because the previews and histograms are made from
    // them; NewDocument had counted an empty layer.
    layer->ResizeThumbnail();
    layer->UpdatePreviews();
    layer->ComputeHistograms();
    // The layer's working copy waits for its first use: a document made only to be saved never
    // holds the picture twice.
    document->SetActiveLayerCopyingLater(document->GetActiveLayerIndex());
}

}  // namespace

bool CMangaEngine::NewFromTiles32(const CImageTile32& grid) {
    const CPictureSizeNote note(int64_t(grid.width), int64_t(grid.height));
    NewDocument(int32_t(grid.width), int32_t(grid.height), CMangaLayer::kKind32);
    if (CMangaLayer* layer = GetActiveLayer()) {
        // Replaces the empty grid that NewDocument set up. The caller's grid stays as it was, so
        // both hold the picture until the caller lets go of its own; the overloads taking an
        // rvalue avoid that.
        layer->tiles32.Copy(grid);
        FinishNewFrom(this, layer);
    }
    return true;
}

bool CMangaEngine::NewFromTiles8(const CImageTile8& grid) {
    const CPictureSizeNote note(int64_t(grid.width), int64_t(grid.height));
    NewDocument(int32_t(grid.width), int32_t(grid.height), CMangaLayer::kKind8);
    if (CMangaLayer* layer = GetActiveLayer()) {
        layer->tiles8.Copy(grid);
        FinishNewFrom(this, layer);
    }
    return true;
}

bool CMangaEngine::NewFromTiles1(const CImageTile1& grid) {
    const CPictureSizeNote note(int64_t(grid.width), int64_t(grid.height));
    NewDocument(int32_t(grid.width), int32_t(grid.height), CMangaLayer::kKind1);
    if (CMangaLayer* layer = GetActiveLayer()) {
        layer->tiles1.Copy(grid);
        FinishNewFrom(this, layer);
    }
    return true;
}

namespace {

// A new document of the grid's size whose one layer of the kind takes the grid's tiles.
template <class TGrid>
bool NewTakingTiles(CMangaEngine* document, TGrid& grid, uint8_t kind, TGrid CMangaLayer::*tiles) {
    // The size is read before the tiles are taken. If no layer could be made, the grid keeps its
    // tiles.
    document->NewDocument(int32_t(grid.width), int32_t(grid.height), kind);
    if (CMangaLayer* layer = document->GetActiveLayer()) {
        (layer->*tiles).TakeFrom(grid);
        FinishNewFrom(document, layer);
    }
    return true;
}

}  // namespace

bool CMangaEngine::NewFromTiles32(CImageTile32&& grid) {
    // A named rvalue reference is an lvalue, so it binds to the helper's plain reference, and the
    // tiles are taken inside the helper.
    return NewTakingTiles(this, grid, CMangaLayer::kKind32, &CMangaLayer::tiles32);
}

bool CMangaEngine::NewFromTiles8(CImageTile8&& grid) {
    return NewTakingTiles(this, grid, CMangaLayer::kKind8, &CMangaLayer::tiles8);
}

bool CMangaEngine::NewFromTiles1(CImageTile1&& grid) {
    return NewTakingTiles(this, grid, CMangaLayer::kKind1, &CMangaLayer::tiles1);
}

bool CMangaEngine::NewFromImage32(const CImage32& image) {
    const CPictureSizeNote note(int64_t(image.width), int64_t(image.height));
    NewDocument(image.width, image.height, CMangaLayer::kKind32);
    if (CMangaLayer* layer = GetActiveLayer()) {
        TBltInfo32 copy;
        // A flat image has no tiles to copy or take, so its pixels are blitted into the layer's
        // empty grid at (0, 0).
        BltImage32ToTile32(copy, &layer->tiles32, 0, 0, &image);
        FinishNewFrom(this, layer);
    }
    return true;
}

bool CMangaEngine::NewFromImage8(const CImage8& image) {
    const CPictureSizeNote note(int64_t(image.width), int64_t(image.height));
    NewDocument(image.width, image.height, CMangaLayer::kKind8);
    if (CMangaLayer* layer = GetActiveLayer()) {
        TBltInfo8 copy;
        BltImage8ToTile8(copy, &layer->tiles8, 0, 0, &image);
        FinishNewFrom(this, layer);
    }
    return true;
}

bool CMangaEngine::NewFromImage1(const CImage1& image) {
    const CPictureSizeNote note(int64_t(image.width), int64_t(image.height));
    NewDocument(image.width, image.height, CMangaLayer::kKind1);
    if (CMangaLayer* layer = GetActiveLayer()) {
        TBltInfo8 copy;
        BltImage1ToTile1(copy, &layer->tiles1, 0, 0, &image);
        FinishNewFrom(this, layer);
    }
    return true;
}

void CMangaEngine::SetNavigatorSize(int32_t w, int32_t h) {
    naviImage.Resize(w, h);
    CountNavigatorBox(w, h);
    // The scale comes from the widths alone, and the height follows with the same factor, so the
    // canvas keeps its proportions.
    const double s = ReducedImageScale(width, w);
    const int32_t rw = int32_t(width * s), rh = int32_t(height * s);
    reducedImage.Resize(rw > 0 ? rw : 1, rh > 0 ? rh : 1);
    reducedScale = s;
    for (int32_t i = 0; i < layers.Count(); ++i) {
        CMangaLayer* layer = layers.Get(i);
        // Vector layers keep a rendering at the size of the reduced picture, which has to be sized
        // and drawn again whenever that picture changes; raster layers have nothing to redo here.
        if (!layer->IsVector()) continue;
        layer->vectorImage.Resize(reducedImage.width, reducedImage.height);
        layer->UpdateVectorImage();
    }
}

// Takes over the properties, the canvas size and the number of layers and selections, but no
// pixels or objects. Each new entry has the same index as its source, so a caller can fill them in
// one by one.
void CMangaEngine::CopyStructure(const CMangaEngine& source) {
    CopyProperties(source);
    SetCanvasSize(source.width, source.height);
    layers.Clear();
    for (int32_t i = 0; i < source.layers.Count(); ++i) {
        CMangaLayer* layer = layers.AddNew(nullptr);
        layers.DeselectAll();
        layers.NormalizeSelection();
        if (layer) layer->owner = this;
    }
    selects.Clear();
    for (int32_t i = 0; i < source.selects.Count(); ++i) {
        CMangaSelect* select = selects.AddNew(nullptr);
        selects.DeselectAll();
        selects.NormalizeSelection();
        if (select) select->owner = this;
    }
}

// Layers are tested from the top down, so the first index added is the uppermost hit. The list is
// added to and not cleared, and the result tells whether it holds anything, so pass an empty one.
bool CMangaEngine::PickLayersAt(int32_t x, int32_t y, std::vector<int32_t>* out) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    for (int32_t i = layers.Count() - 1; i >= 0; --i) {
        const CMangaLayer* layer = layers.Get(i);
        if (!layer->prop.visible || layer->prop.alpha == 0) continue;
        // From canvas to layer coordinates: with an offset of -128, canvas x = 2 is column 130 of
        // the layer.
        const int32_t lx = x - layer->prop.ofsx, ly = y - layer->prop.ofsy;
        bool hit = false;
        switch (layer->kind) {
            case CMangaLayer::kKind32:
                // Only alpha counts, since a fully transparent pixel can still carry colour, as
                // line art leaves behind.
                hit = (layer->tiles32.GetPixel(lx, ly) >> 24) != 0;
                break;
            case CMangaLayer::kKind8:
                hit = layer->tiles8.GetPixel(lx, ly) != 0;
                break;
            case CMangaLayer::kKind1:
                hit = layer->tiles1.GetPixel(lx, ly) != 0;
                break;
            default: {
                // Every object counts, hidden ones too: the pick finds the layer to work on.
                CImage32 row(width, 1);
                // Starts fully transparent, so any alpha found afterwards was drawn by an object.
                row.Fill(0);
                TRenderParams params;
                // Shifts the drawing up so that canvas row y lands on the single row of this
                // image; for y = 5 the offset is -5.
                params.offsetY = -double(y);
                params.aaMode = layer->prop.aa;
                params.noGuides = true;
                for (int32_t k = 0; k < layer->objects.Count(); ++k)
                    layer->objects.Get(k)->Render(&row, params);
                hit = (row.GetPixel(lx, 0) >> 24) != 0;
                break;
            }
        }
        if (hit) out->push_back(i);
    }
    return !out->empty();
}

// Blends from the bottom layer up over opaque white, which is also the answer outside the canvas
// or where nothing is drawn.
uint32_t CMangaEngine::GetCombinedColorAt(int32_t x, int32_t y) const {
    uint32_t result = 0xffffffffu;
    if (x < 0 || y < 0 || x >= width || y >= height) return result;
    for (int32_t i = 0; i < layers.Count(); ++i) {
        const CMangaLayer* layer = layers.Get(i);
        if (!layer->prop.visible || layer->prop.alpha == 0) continue;
        const int32_t lx = x - layer->prop.ofsx, ly = y - layer->prop.ofsy;
        const uint32_t opacity = layer->prop.alpha;
        // Layers of 8 and 1 bits hold no colour of their own, so the layer's colour is the default
        // and only the 32-bit case replaces it.
        uint32_t source = layer->prop.color, weight = 0;
        switch (layer->kind) {
            case CMangaLayer::kKind32: {
                source = layer->tiles32.GetPixel(lx, ly);
                // Alpha scaled by the layer's opacity and rounded down: alpha 128 at opacity 99
                // gives 12672 / 255, so 49.
                weight = (source >> 24) * opacity / 255;
                break;
            }
            case CMangaLayer::kKind8:
                weight = uint32_t(layer->tiles8.GetPixel(lx, ly)) * opacity / 255;
                break;
            case CMangaLayer::kKind1:
                weight = layer->tiles1.GetPixel(lx, ly) ? opacity : 0;
                break;
            // A vector layer keeps weight 0 and is passed over, so its objects do not show in the
            // result.
            default:
                break;
        }
        if (weight == 0) continue;
        switch (layer->prop.mode) {
            case 1:
                BlendPixelMultiply(result, source, uint8_t(weight));
                break;
            case 2:
                BlendPixelAdd(result, source, uint8_t(weight));
                break;
            // A layer in this mode leaves the colour as it is, while modes without a case of their
            // own are mixed normally.
            case 3:
                break;
            default:
                LerpPixelRgb(result, source, uint8_t(weight));
                break;
        }
    }
    return result;
}

}  // namespace tavu
