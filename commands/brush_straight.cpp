// A straight stroke of the current brush between two canvas points on the active raster layer, as
// one undo step "Brush (Straight)".
#include <algorithm>

#include "brush/brush_draw_info.h"
#include "brush/manga_brush.h"
#include "commands/command_context.h"
#include "document/brush_stroke.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "image/time_ms.h"
#include "input/manga_event.h"
#include "view/manga_view.h"

namespace tavu {

void CMangaEvent::CmdBrushStraight(platform::HWND window, double x0, double y0, double x1, double y1) {
    if (IsDocumentBusy() || !control || !brush) return;
    CMangaEngine* doc = Document();
    CMangaLayer* layer = ActiveLayer();
    CBrushInfo* info = StrokeBrush();
    if (!doc || !layer || !info || layer->IsVector() || layer->prop.locked || !layer->prop.visible) return;
    CBusyScope busy;
    // The shadow copy holds the layer as it was; the brush composes over it and the undo step keeps it.
    doc->RefreshActiveCopy();
    doc->workMaskA.DeleteTiles();
    doc->workMaskB.DeleteTiles();
    doc->workColor.DeleteTiles();
    doc->strokeBuffer8.DeleteTiles();
    doc->strokeBuffer32.DeleteTiles();

    const int32_t ofsx = layer->prop.ofsx, ofsy = layer->prop.ofsy;
    TStrokePoint a;
    a.pos = CVector2<double>(x0 - ofsx, y0 - ofsy);
    a.pressure = 1.0;
    a.altitude = 1.0;
    a.time = GetTimeMs();
    TStrokePoint b = a;
    b.pos = CVector2<double>(x1 - ofsx, y1 - ofsy);
    CBrushStroke line;
    line.SetBrushInfo(info);
    ChooseBrushKind(a);
    brush->SetCanvasInfo(doc->width, doc->height, doc->GetDpi(), GetViewRotation());
    line.AddPoint(a, Zoom(), true, false);
    line.AddPoint(b, Zoom(), true, false);
    if (line.Count() < 2) return;

    TBrushDrawInfo drawInfo = LiveDrawInfo();
    // The selection pen paints the mask; this stroke always paints the layer in the brush colour.
    drawInfo.color = control->GetForeColor();
    SetStrokeTarget(layer, false);
    NRECT r;
    brush->newStroke = 1;
    brush->lastSegmentEnd = 0;
    if (!brush->DrawSegment(line, r, drawInfo, 0, line.Count() - 1) || r.IsEmpty()) return;
    const std::string caption = "Brush (Straight)";
    const int32_t index = doc->GetActiveLayerIndex();
    if (undo) {
        switch (layer->kind) {
            case CMangaLayer::kKind32: undo->PushTiles32(&doc->ActiveCopy32(), r, index, caption); break;
            case CMangaLayer::kKind8: undo->PushTiles8(&doc->ActiveCopy8(), r, index, caption); break;
            case CMangaLayer::kKind1: undo->PushTiles1(&doc->ActiveCopy1(), r, index, caption); break;
            default: break;
        }
    }
    // Mipmap, shadow copy, navigator and the modified mark follow the painted rectangle, as after
    // any change of a layer; the scratch grids are left empty for the next stroke.
    NotifyLayerRectChanged(doc, layer, r.x, r.y, r.width, r.height);
    doc->workMaskA.DeleteTiles();
    doc->workMaskB.DeleteTiles();
    doc->workColor.DeleteTiles();
    r.Inflate(64, 64);
    r.AlignToGrid(128);
    CMangaView::RedrawCanvasRect(view, window, r.x + ofsx, r.y + ofsy, r.width, r.height);
}

}  // namespace tavu
