// Reshaping the whole canvas with all its layers and selections: resampling to a new size,
// cropping or extending at an anchor, quarter and half turns and mirrors.

#include "document/layer_transform.h"
#include "document/manga_engine.h"
#include "image/image_flip.h"
#include "image/tile_flip.h"

namespace tavu {

namespace {

enum ECanvasTurn : int32_t { kTurnRight = 0, kTurnLeft = 1, kMirrorX = 2, kMirrorY = 3, kTurnHalf = 4 };

// `busy` from the first step of a reshape to its last.
class TBusyScope {
public:
    explicit TBusyScope(CMangaEngine* doc) : doc_(doc) { doc_->busy = true; }
    ~TBusyScope() { doc_->busy = false; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    CMangaEngine* doc_;
};

template <class TGrid>
void TurnGrid(TGrid* grid, int32_t kind, bool (*flipX)(TGrid*, TProgressCallback),
              bool (*flipY)(TGrid*, TProgressCallback)) {
    switch (kind) {
        case kTurnRight:
            grid->RotateRight(nullptr);
            break;
        case kTurnLeft:
            grid->RotateLeft(nullptr);
            break;
        case kMirrorX:
            flipX(grid, nullptr);
            break;
        case kMirrorY:
            flipY(grid, nullptr);
            break;
        default:
            grid->Rotate180(nullptr);
            break;
    }
}

void TurnImage32(CImage32* image, int32_t kind) {
    switch (kind) {
        case kTurnRight:
            image->Rotate90CW(nullptr);
            break;
        case kTurnLeft:
            image->RotateLeft(nullptr);
            break;
        case kMirrorX:
            FlipImageHorizontal32(image, nullptr);
            break;
        case kMirrorY:
            FlipImageVertical32(image, nullptr);
            break;
        default:
            image->Rotate180(nullptr);
            break;
    }
}

void TurnImage8(CImage8* image, int32_t kind) {
    switch (kind) {
        case kTurnRight:
            image->RotateRight(nullptr);
            break;
        case kTurnLeft:
            image->RotateLeft(nullptr);
            break;
        case kMirrorX:
            FlipImageHorizontal8(image, nullptr);
            break;
        case kMirrorY:
            FlipImageVertical8(image, nullptr);
            break;
        default:
            image->Rotate180(nullptr);
            break;
    }
}

// The reduced levels of a turned grid.
template <class TMipmap>
void TurnLevels(TMipmap* mipmap, int32_t kind) {
    if (kind == kTurnRight || kind == kTurnLeft) mipmap->ResizeLevels();
    mipmap->RebuildLevels();
}

// The turn that undoes a turn.
int32_t InverseTurn(int32_t kind) {
    return kind == kTurnRight ? kTurnLeft : kind == kTurnLeft ? kTurnRight : kind;
}

// Turns one layer on a w x h canvas. *turned is set once the layer's pixels and offsets are turned:
// memory running out before that leaves the layer as it was (the grid turns aside, see
// tile_rotate.cpp), after it only its previews lag behind.
void TurnLayer(CMangaLayer* layer, int32_t kind, int32_t w, int32_t h, bool* turned) {
    *turned = false;
    const bool quarter = kind == kTurnRight || kind == kTurnLeft;
    int32_t ofsx = layer->prop.ofsx, ofsy = layer->prop.ofsy;
    if (layer->IsRaster()) {
        const int32_t lw = layer->GetWidth(), lh = layer->GetHeight();
        const int32_t ox = layer->prop.ofsx, oy = layer->prop.ofsy;
        switch (kind) {
            case kTurnRight:
                ofsx = h - oy - lh;
                ofsy = ox;
                break;
            case kTurnLeft:
                ofsx = oy;
                ofsy = w - ox - lw;
                break;
            case kMirrorX:
                ofsx = w - ox - lw;
                break;
            case kMirrorY:
                ofsy = h - oy - lh;
                break;
            default:
                ofsx = w - ox - lw;
                ofsy = h - oy - lh;
                break;
        }
    }
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            TurnGrid(&layer->tiles32, kind, FlipTilesHorizontal32, FlipTilesVertical32);
            layer->prop.ofsx = ofsx;
            layer->prop.ofsy = ofsy;
            *turned = true;
            TurnLevels(&layer->mipmap32, kind);
            TurnImage32(&layer->thumb32, kind);
            break;
        case CMangaLayer::kKind8:
            TurnGrid(&layer->tiles8, kind, FlipTilesHorizontal8, FlipTilesVertical8);
            layer->prop.ofsx = ofsx;
            layer->prop.ofsy = ofsy;
            *turned = true;
            TurnLevels(&layer->mipmap8, kind);
            TurnImage8(&layer->thumb8, kind);
            // The halftone screen is anchored to the grid, not turned with it: the dots are built
            // again from the turned levels, so what is shown and exported is the same screen.
            layer->RefreshHalftone();
            layer->UpdateHalftoneTiles();
            break;
        case CMangaLayer::kKind1:
            TurnGrid(&layer->tiles1, kind, FlipTilesHorizontal1, FlipTilesVertical1);
            layer->prop.ofsx = ofsx;
            layer->prop.ofsy = ofsy;
            *turned = true;
            TurnLevels(&layer->mipmap1, kind);
            TurnImage8(&layer->thumb8, kind);
            break;
        default:
            *turned = true;
            for (int32_t i = 0; i < layer->objects.Count(); ++i) {
                CMangaVector* object = layer->objects.Get(i);
                switch (kind) {
                    case kTurnRight:
                        object->Rotate90CW();
                        break;
                    case kTurnLeft:
                        object->Rotate90CCW();
                        break;
                    case kMirrorX:
                        object->FlipHorizontal();
                        break;
                    case kMirrorY:
                        object->FlipVertical();
                        break;
                    default:
                        object->Rotate180();
                        break;
                }
            }
            if (quarter) layer->SetVectorSize(layer->vectorHeight, layer->vectorWidth);
            TurnImage32(&layer->vectorImage, kind);
            break;
    }
    layer->ResizeThumbnail();
    layer->UpdateThumbnail();
}

}  // namespace

bool CMangaEngine::ResampleCanvas(int32_t newWidth, int32_t newHeight, TProgressCallback progress) {
    TBusyScope scope(this);
    const int32_t oldWidth = width, oldHeight = height;
    const int32_t current = GetActiveLayerIndex();
    SetCanvasSize(newWidth, newHeight);
    // The factors come from the canvas as it was sized, so a request beyond the largest canvas
    // scales the layers to the canvas and not past it.
    const double sx = double(width) / oldWidth, sy = double(height) / oldHeight;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayerAt(i);
        ResampleLayer(layer, sx, sy, true, progress);
        // A vector layer takes the new canvas size, as a crop gives it, so that its stroke
        // buffers and thumbnail follow the canvas.
        if (layer->IsVector()) {
            layer->SetVectorSize(width, height);
            layer->ResizeThumbnail();
            layer->UpdatePreviews();
        }
    }
    for (int32_t j = 0; j < GetSelectCount(); ++j) GetSelectAt(j)->Resample(width, height, progress);
    SetActiveLayer(current);
    return true;
}

void CMangaEngine::GetAnchorOffset(int32_t w, int32_t h, int32_t anchor, int32_t* dx, int32_t* dy) const {
    AnchorOffset(width, height, w, h, anchor, dx, dy);
}

void CMangaEngine::AnchorOffset(int32_t canvasWidth, int32_t canvasHeight, int32_t w, int32_t h,
                                int32_t anchor, int32_t* dx, int32_t* dy) {
    const int32_t column = anchor % 3, row = anchor / 3;
    const int32_t x[3] = {0, canvasWidth / 2 - w / 2, canvasWidth - w};
    const int32_t y[3] = {0, canvasHeight / 2 - h / 2, canvasHeight - h};
    if (dx) *dx = anchor >= 0 && anchor <= 8 ? x[column] : 0;
    if (dy) *dy = anchor >= 0 && anchor <= 8 ? y[row] : 0;
}

bool CMangaEngine::ResizeCanvasAnchored(int32_t w, int32_t h, int32_t anchor, TProgressCallback progress) {
    int32_t dx = 0, dy = 0;
    GetAnchorOffset(w, h, anchor, &dx, &dy);
    return ResizeCanvas(NRECT(dx, dy, w, h), progress);
}

bool CMangaEngine::ResizeCanvas(const NRECT& rect, TProgressCallback progress) {
    TBusyScope scope(this);
    const int32_t current = GetActiveLayerIndex();
    SetCanvasSize(rect.width, rect.height);
    const int32_t n = GetLayerCount(), m = GetSelectCount();
    // The layers take the canvas's size as it was clamped.
    for (int32_t i = 0; i < n; ++i) {
        GetLayerAt(i)->Crop(rect.x, rect.y, width, height);
        ReportProgressStep(progress, i, n + m);
    }
    for (int32_t j = 0; j < m; ++j) {
        GetSelectAt(j)->ResizeCanvas(rect.x, rect.y, width, height);
        ReportProgressStep(progress, n + j, n + m);
    }
    SetActiveLayer(current);
    return true;
}

namespace {

void TurnSelection(CMangaSelect* select, int32_t kind) {
    TurnGrid(&select->mask, kind, FlipTilesHorizontal8, FlipTilesVertical8);
    select->mask.ReleaseEmptyTiles();
    select->ants.Build(select->mask);
    select->mipmap.ResizeLevels();
    select->RebuildLevels();
    select->KeepShapeTrueToMask();
}

}  // namespace

bool CMangaEngine::RotateCanvas(int32_t kind, TProgressCallback progress) {
    if (kind < kTurnRight || kind > kTurnHalf) return false;
    TBusyScope scope(this);
    const int32_t current = GetActiveLayerIndex();
    const int32_t n = GetLayerCount(), m = GetSelectCount();
    const bool quarter = kind == kTurnRight || kind == kTurnLeft;
    const int32_t oldWidth = width, oldHeight = height;
    // The step this turn records turns every layer back when undone: should memory run out part
    // way, what was turned is turned back first, so that the document is whole either way.
    int32_t layersTurned = 0, selectionsTurned = 0;
    try {
        for (int32_t i = 0; i < n; ++i) {
            ReportProgressStep(progress, i, n + m);
            bool turned = false;
            try {
                TurnLayer(GetLayerAt(i), kind, width, height, &turned);
            } catch (...) {
                if (turned) ++layersTurned;
                throw;
            }
            ++layersTurned;
        }
        for (int32_t j = 0; j < m; ++j) {
            ReportProgressStep(progress, n + j, n + m);
            TurnSelection(GetSelectAt(j), kind);
            ++selectionsTurned;
        }
        SetCanvasSize(quarter ? oldHeight : oldWidth, quarter ? oldWidth : oldHeight);
        SetActiveLayer(current);
    } catch (...) {
        // What was turned stands on the turned canvas: objects turn about the document's size.
        width = quarter ? oldHeight : oldWidth;
        height = quarter ? oldWidth : oldHeight;
        const int32_t back = InverseTurn(kind);
        try {
            for (int32_t i = 0; i < layersTurned; ++i) {
                bool turned = false;
                TurnLayer(GetLayerAt(i), back, width, height, &turned);
            }
            for (int32_t j = 0; j < selectionsTurned; ++j) TurnSelection(GetSelectAt(j), back);
            SetCanvasSize(oldWidth, oldHeight);
            SetActiveLayer(current);
        } catch (...) {
            // Not even that was possible: the document keeps what it got to.
            width = oldWidth;
            height = oldHeight;
        }
        throw;
    }
    return true;
}

}  // namespace tavu
