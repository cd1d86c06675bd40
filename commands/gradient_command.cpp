// The gradient tool's command: on a raster layer the gradient is drawn into the document's copy of
// the active layer, which the layer takes over when the gradient completes (so the layer never shows
// a partial one); on a vector layer it is added to the active shape's fill list.
#include "commands/command_context.h"
#include "commands/gradient_fill.h"
#include "commands/paint_growth.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "image/pixel_value.h"
#include "image/progress_display.h"
#include "input/vector_notify.h"
#include "vector/manga_vector.h"

namespace tavu {

// The end points and rect are turned from canvas into layer coordinates, while the mask stays in
// canvas coordinates and the fills get ox and oy to match the two. The layer later takes over the
// whole copy, not just rect, so the copy must equal the layer outside rect when the command
// starts; otherwise pixels would change that the undo step does not hold.
void CMangaEvent::CmdGradation(platform::HWND, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                               TProgressCallback progress) {
    // Two equal end points give the gradient no direction.
    if ((x0 == x1 && y0 == y1) || IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !IsLayerEditable(layer)) return;
    CBusyScope busy;
    CMangaSelect* select = doc->GetActiveSelect();
    const int32_t ox = layer->prop.ofsx, oy = layer->prop.ofsy;
    // A selection without mask tiles counts as no selection: the mask is null and rect stays the
    // whole layer.
    CImageTile8* mask = select && select->mask.HasTiles() ? &select->mask : nullptr;
    NRECT rect(0, 0, layer->GetWidth(), layer->GetHeight());
    if (mask) {
        const NRECT b = mask->GetTileBounds();
        // With tile bounds starting at x = 128 and a layer moved by 10, rect starts at 118. Tile
        // bounds can be wider than the selected pixels, and rect is not clipped to the layer here.
        rect = NRECT(b.x - ox, b.y - oy, b.width, b.height);
    }
    x0 -= ox;
    y0 -= oy;
    x1 -= ox;
    y1 -= oy;
    const uint32_t fore = control ? control->GetForeColor() : CMangaControl::kDefaultForeColor;
    const uint32_t back = control ? control->GetBackColor() : CMangaControl::kDefaultBackColor;
    // Ink runs opposite to brightness: luminance 0 gives 255, 200 gives 55 and 255 gives 0. The
    // 8-bit and 1-bit layers are filled with these values in place of the colours.
    const uint8_t foreInk = uint8_t(255 - PixelLuminance(fore)), backInk = uint8_t(255 - PixelLuminance(back));
    const uint8_t type = control ? control->GradType : 0, wrap = control ? control->GradWrap : 0,
                  fill = control ? control->GradFill : 0;
    const int32_t index = doc->GetActiveLayerIndex();
    constexpr char kCaption[] = "Gradation";
    // Asked before anything is drawn, so a refusal returns with the copy and the layer as they
    // were.
    if (layer->IsRaster() &&
        !(mask ? AllowCoveragePaint(*this, *layer, rect, rect, *mask) : AllowRectPaint(*this, *layer, rect, &rect)))
        return;
    CProgressScope display(true);
    if (layer->IsRaster()) {
        bool done = false;
        switch (layer->kind) {
            case CMangaLayer::kKind32:
                done = GradientFill32(&doc->ActiveCopy32(), mask, rect, x0, y0, fore, x1, y1, back, ox, oy, type, wrap,
                                      fill, layer->prop.protectAlpha, progress);
                break;
            case CMangaLayer::kKind8:
                done = GradientFill8(&doc->ActiveCopy8(), mask, rect, x0, y0, foreInk, x1, y1, backInk, ox, oy, type,
                                     wrap, fill, layer->prop.protectAlpha, progress);
                break;
            default:
                done = GradientFill1(&doc->ActiveCopy1(), mask, rect, x0, y0, foreInk, x1, y1, backInk, ox, oy, type,
                                     wrap, fill, GetGradientDither(doc->system), progress);
                break;
        }
        ProgressPump();
        // Completed: the layer, still as before, is recorded, then takes the copy over. Cancelled:
        // the copy goes back to the layer's pixels and nothing is recorded.
        switch (layer->kind) {
            case CMangaLayer::kKind32:
                if (!done) {
                    doc->ActiveCopy32().Copy(layer->tiles32);
                    return;
                }
                // Must come before the takeover on the next line, or the step would hold the new
                // pixels instead of the old ones.
                if (undo) undo->PushTiles32(&layer->tiles32, rect, index, kCaption);
                layer->tiles32.Copy(doc->ActiveCopy32());
                break;
            case CMangaLayer::kKind8:
                if (!done) {
                    doc->ActiveCopy8().Copy(layer->tiles8);
                    return;
                }
                if (undo) undo->PushTiles8(&layer->tiles8, rect, index, kCaption);
                layer->tiles8.Copy(doc->ActiveCopy8());
                break;
            default:
                if (!done) {
                    doc->ActiveCopy1().Copy(layer->tiles1);
                    return;
                }
                if (undo) undo->PushTiles1(&layer->tiles1, rect, index, kCaption);
                layer->tiles1.Copy(doc->ActiveCopy1());
                break;
        }
        NotifyLayerRectChanged(doc, layer, rect.x, rect.y, rect.width, rect.height);
        return;
    }
    CMangaVector* object = layer->objects.GetCurrent();
    if (!object || !object->prop.IsShapeKind()) return;
    // Recorded before the fill is added, so the step holds the list without it. The gradient goes
    // in with the full colours and in layer coordinates; the selection plays no part here.
    if (undo) undo->PushFiller(object, index, layer->objects.GetCurrentIndex(), "Add (Filler)");
    object->fills.AddGradient(x0, y0, fore, x1, y1, back, type, wrap, fill);
    NotifyVectorLayerChanged(this, layer, object);
}

}  // namespace tavu
