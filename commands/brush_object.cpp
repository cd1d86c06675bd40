// Add (Brush): a finished freehand stroke on a vector layer becomes a stroke object with the current
// brush's width and pressure behaviour, named by the layer's running count.
#include "commands/command_context.h"
#include "document/manga_control.h"
#include "input/vector_notify.h"
#include "support/message_catalogue.h"
#include "vector/manga_vector.h"
#include "vector/stroke_point.h"

namespace tavu {

void CMangaEvent::CmdAddBrush(platform::HWND, std::vector<CStrokePoint>& points, uint32_t colour, uint8_t alpha) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (IsLayerEditable(layer) && layer->IsVector()) {
        if (CMangaVector* object = AddDrawnObject(*this, layer, "Add (Brush)", 41)) {
            // Stroke objects are named count first: the third of a layer is "3 Stroke".
            object->prop.name = std::to_string(layer->vectorCount) + " " + GetMessageText(41);
            const CBrushInfo* brush = control ? control->brushInfo : nullptr;
            const CBrushInfo defaults;
            const CBrushInfo& b = brush ? *brush : defaults;
            object->SetStroke(points, b.size, b.minR, b.pressWidth);
            object->prop.color = colour;
            object->prop.alpha = alpha;
            object->prop.aa = control ? control->BrushAA : true;
            NotifyVectorObjectChanged(this, layer, object);
        }
    }
    std::vector<CStrokePoint>().swap(points);
    if (view) view->Redraw(nullptr, true, false, false);
}

}  // namespace tavu
