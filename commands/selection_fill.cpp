// Painting the active raster layer through the active selection: filling it with a colour,
// painting a band along its border, or erasing it; without a selection the whole layer. A hidden or
// locked layer is refused (0); otherwise the answer is the event flags of a changed layer.
#include "commands/command_context.h"
#include "commands/paint_growth.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "document/release_empty_tiles.h"
#include "image/blt_info.h"
#include "image/mask_morphology.h"
#include "image/pixel_value.h"
#include "image/tile_blit.h"

namespace tavu {

namespace {

constexpr uint32_t kChangedLayerFlags = kEventLayerList | kEventNaviLayout | kEventCanvasLayout;

// Ink of an 8-bit layer for a colour: white 0, black 255.
uint8_t InkValue(uint32_t colour) {
    return uint8_t(255 - PixelLuminance(colour));
}

// The layer's pixels inside r recorded under the caption, by the layer's depth, once the program is
// found to hold that step and, for a command that paints the rectangle (`paints`), the tiles it
// lacks there with their levels and the document's copy of them (only under the coverage's pixels
// when it paints through one); false, the user told and nothing recorded, when it cannot.
bool RecordLayerRect(CMangaEvent& controller, CMangaLayer* layer, const NRECT& r, const char* caption,
                     bool paints, const CImageTile8* coverage = nullptr) {
    CMangaEngine* doc = DocumentOf(controller);
    const bool allowed = paints && coverage ? AllowCoveragePaint(controller, *layer, r, r, *coverage)
                                            : AllowRectPaint(controller, *layer, r, paints ? &r : nullptr);
    if (!allowed) return false;
    if (!controller.undo) return true;
    const int32_t index = doc->GetActiveLayerIndex();
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            controller.undo->PushTiles32(&layer->tiles32, r, index, caption);
            break;
        case CMangaLayer::kKind8:
            controller.undo->PushTiles8(&layer->tiles8, r, index, caption);
            break;
        case CMangaLayer::kKind1:
            controller.undo->PushTiles1(&layer->tiles1, r, index, caption);
            break;
        default:
            break;
    }
    return true;
}

// Paints the rectangle b of a canvas-sized 8-bit source into the layer at b less the layer offset:
// the colour by coverage (mode 25, or 12 keeping the alpha), the ink value (8 bits), set bits
// where the source is 128 or more (1 bit).
void PaintThrough(CMangaLayer* layer, CImageTile8* source, const NRECT& b, const NRECT& r, uint32_t colour,
                  bool keepAlpha) {
    if (b.IsEmpty()) return;
    switch (layer->kind) {
        case CMangaLayer::kKind32: {
            TBltInfo32 op;
            op.mode = keepAlpha ? 12 : 25;
            op.color = colour;
            BltTileRect8ToTile32(op, &layer->tiles32, r.x, r.y, source, b.x, b.y, b.width, b.height);
            break;
        }
        case CMangaLayer::kKind8: {
            TBltInfo8 op;
            op.mode = 15;
            op.paintValue = InkValue(colour);
            BltTileRect8ToTile8Tracked(op, &layer->tiles8, r.x, r.y, source, b.x, b.y, b.width, b.height);
            break;
        }
        case CMangaLayer::kKind1: {
            TBltInfo8 op;
            op.mode = 2;
            BltTiles8ToTiles1(op, &layer->tiles1, r.x, r.y, source, b.x, b.y, b.width, b.height);
            break;
        }
        default:
            break;
    }
}

NRECT OnLayer(const NRECT& b, const CMangaLayer* layer) {
    return b.IsEmpty() ? NRECT() : NRECT(b.x - layer->prop.ofsx, b.y - layer->prop.ofsy, b.width, b.height);
}

}  // namespace

uint32_t CMangaEvent::CmdFillSelected(platform::HWND, uint32_t colour) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer)) return 0;
    if (!layer->IsRaster()) return kChangedLayerFlags;
    constexpr char kCaption[] = "Fill (Selected)";
    CMangaSelect* select = doc->GetActiveSelect();
    NRECT r;
    if (select && !select->IsEmpty()) {
        const NRECT b = select->mask.GetTileBounds();
        r = OnLayer(b, layer);
        if (!RecordLayerRect(*this, layer, r, kCaption, true, &select->mask)) return 0;
        PaintThrough(layer, &select->mask, b, r, colour, layer->prop.protectAlpha);
    } else {
        r = NRECT(0, 0, layer->GetWidth(), layer->GetHeight());
        if (!RecordLayerRect(*this, layer, r, kCaption, true)) return 0;
        switch (layer->kind) {
            case CMangaLayer::kKind32:
                if (layer->prop.protectAlpha) {
                    TFillInfo32 info;
                    info.mode = 1;
                    info.color = colour;
                    layer->tiles32.FillRectOp(info, r.x, r.y, r.width, r.height);
                } else {
                    layer->tiles32.Fill(colour);
                }
                break;
            case CMangaLayer::kKind8:
                layer->tiles8.Fill(InkValue(colour));
                break;
            default:
                layer->tiles1.Fill(1);
                break;
        }
    }
    NotifyLayerRectChanged(doc, layer, r.x, r.y, r.width, r.height);
    return kChangedLayerFlags;
}

uint32_t CMangaEvent::CmdFillForeground(platform::HWND window) {
    return CmdFillSelected(window, control ? control->GetForeColor() : CMangaControl::kDefaultForeColor);
}

uint32_t CMangaEvent::CmdFillBorder(platform::HWND, uint32_t colour, int32_t mode, int32_t width,
                                    TProgressCallback progress) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (!IsLayerEditable(layer) || !layer->IsRaster() || !select || select->IsEmpty()) return 0;
    CImageTile8 band, inner;
    band.Resize(doc->width, doc->height);
    // The band is the grown selection less the shrunk one: inside it w deep, outside w wide, or
    // straddling the edge (half of w, rounded up, outside).
    int32_t grow = -1, shrink = -1;
    if (mode == 0) {
        grow = 0;
        shrink = width;
    } else if (mode == 1) {
        grow = width;
        shrink = 0;
    } else if (mode == 2) {
        grow = width / 2 + width % 2;
        shrink = width / 2;
    }
    if (grow >= 0) {
        band.Copy(select->mask);
        inner.Copy(select->mask);
        if (grow > 0) DilateMask(&band, grow, progress);
        if (shrink > 0) ErodeMask(&inner, shrink, progress);
        TBltInfo8 subtract;
        subtract.mode = 7;
        BltTileRect8ToTile8(&band, subtract, 0, 0, &inner, 0, 0, int32_t(inner.width), int32_t(inner.height));
    }
    const NRECT b = band.GetTileBounds();
    const NRECT r = OnLayer(b, layer);
    if (!RecordLayerRect(*this, layer, r, "Fill (Border)", true, &band)) return 0;
    PaintThrough(layer, &band, b, r, colour, layer->prop.protectAlpha);
    NotifyLayerRectChanged(doc, layer, r.x, r.y, r.width, r.height);
    return kChangedLayerFlags;
}

uint32_t CMangaEvent::CmdClearSelected(platform::HWND) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!IsLayerEditable(layer)) return 0;
    if (!layer->IsRaster()) return kChangedLayerFlags;
    constexpr char kCaption[] = "Clear (Selected)";
    CMangaSelect* select = doc->GetActiveSelect();
    if (select && !select->IsEmpty()) {
        const NRECT b = select->mask.GetTileBounds();
        const NRECT r = OnLayer(b, layer);
        if (!RecordLayerRect(*this, layer, r, kCaption, false)) return 0;
        switch (layer->kind) {
            case CMangaLayer::kKind32: {
                TBltInfo32 op;
                op.mode = 21;
                BltTileRect8ToTile32(op, &layer->tiles32, r.x, r.y, &select->mask, b.x, b.y, b.width, b.height);
                ReleaseEmptyTiles32InRect(&layer->tiles32, r.x, r.y, r.width, r.height);
                break;
            }
            case CMangaLayer::kKind8: {
                TBltInfo8 op;
                op.mode = 7;
                BltTileRect8ToTile8Tracked(op, &layer->tiles8, r.x, r.y, &select->mask, b.x, b.y, b.width, b.height);
                ReleaseEmptyTiles8InRect(&layer->tiles8, r.x, r.y, r.width, r.height);
                break;
            }
            default: {
                TBltInfo8 op;
                op.mode = 7;
                BltTiles8ToTiles1(op, &layer->tiles1, r.x, r.y, &select->mask, b.x, b.y, b.width, b.height);
                ReleaseEmptyTiles1InRect(&layer->tiles1, r.x, r.y, r.width, r.height);
                break;
            }
        }
        NotifyLayerRectChanged(doc, layer, r.x, r.y, r.width, r.height);
        return kChangedLayerFlags;
    }
    NRECT r;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            r = layer->tiles32.GetTileBounds();
            if (!RecordLayerRect(*this, layer, r, kCaption, false)) return 0;
            layer->tiles32.DeleteTiles();
            break;
        case CMangaLayer::kKind8:
            r = layer->tiles8.GetTileBounds();
            if (!RecordLayerRect(*this, layer, r, kCaption, false)) return 0;
            layer->tiles8.DeleteTiles();
            break;
        default:
            r = layer->tiles1.GetTileBounds();
            if (!RecordLayerRect(*this, layer, r, kCaption, false)) return 0;
            layer->tiles1.DeleteTiles();
            break;
    }
    NotifyLayerCleared(doc, layer);
    return kChangedLayerFlags;
}

}  // namespace tavu
