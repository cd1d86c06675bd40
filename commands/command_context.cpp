/*
 * Adds vector objects and paints coverage masks on behalf of the drawing commands. Both routes
 * reach the document through the controller, stop silently without a document or layer, and use
 * the controller's undo history. An object is inserted, recorded, then named; a mask is painted by
 * the routine for the layer's kind, and the rectangle that comes back is announced.
 */
#include "commands/command_context.h"

#include "commands/paint_growth.h"
#include "document/apply_mask.h"
#include "document/manga_undo.h"
#include "support/message_catalogue.h"

namespace tavu {

std::string NextObjectName(CMangaLayer* layer, uint8_t messageId) {
    // Raised before it is read: a count of 4 gives a name ending in 5.
    ++layer->vectorCount;
    return GetMessageText(messageId) + " " + std::to_string(layer->vectorCount);
}

CMangaVector* AddDrawnObject(CMangaEvent& controller, CMangaLayer* layer, const std::string& caption,
                             uint8_t messageId) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc || !layer) return nullptr;
    CMangaVector* object = doc->InsertVectorObject(layer, layer->GetObjectInsertIndex());
    // Leaving here keeps the layer's running count unraised as well.
    if (!object) return nullptr;
    if (controller.undo)
        controller.undo->PushVectorObjectInsert(doc->GetActiveLayerIndex(), layer->objects.GetCurrentIndex(),
                                                caption);
    object->prop.name = NextObjectName(layer, messageId);
    return object;
}

void PaintMaskIntoActiveLayer(CMangaEvent& controller, CImageTile8* mask, uint32_t colour, const std::string& caption) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return;
    // The step keeps the layer under the mask's tiles, which the paint may fill.
    const NRECT b = mask ? mask->GetTileBounds() : NRECT();
    // The mask is in canvas coordinates, the step in the layer's own: with ofsx 10, bounds
    // starting at x 128 start at 118.
    const NRECT painted =
        b.IsEmpty() ? NRECT() : NRECT(b.x - layer->prop.ofsx, b.y - layer->prop.ofsy, b.width, b.height);
    // Asked before the switch, so a refusal leaves the pixels untouched.
    if (layer->IsRaster() && mask && !AllowCoveragePaint(controller, *layer, painted, painted, *mask)) return;
    NRECT r;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            r = ApplyMaskToLayer32(colour, mask, doc, controller.undo, caption);
            break;
        case CMangaLayer::kKind8:
            r = ApplyMaskToLayer8(colour, mask, doc, controller.undo, caption);
            break;
        case CMangaLayer::kKind1:
            r = ApplyMaskToLayer1(colour, mask, doc, controller.undo, caption);
            break;
        default:
            return;
    }
    if (!r.IsEmpty()) NotifyLayerRectChanged(doc, layer, r.x, r.y, r.width, r.height);
}

}  // namespace tavu
