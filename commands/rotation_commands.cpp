#include "commands/rotation_commands.h"

#include <cmath>

#include "commands/canvas_dialogs.h"
#include "commands/command_context.h"
#include "commands/command_host.h"
#include "document/canvas_growth.h"
#include "document/canvas_rotation_undo.h"
#include "document/document_growth.h"
#include "document/layer_geometry_growth.h"
#include "document/layer_transform.h"
#include "document/manga_undo.h"
#include "document/undo_data.h"
#include "document/undo_snapshot_weight.h"
#include "image/blt_info.h"
#include "image/progress_display.h"
#include "image/size_fit.h"
#include "image/tile_blit.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// The refresh after a turn: caches, window, modified mark, panels.
void RefreshAfterTurn(CCommandHost& host, CMangaEvent& controller, uint32_t panels) {
    if (controller.view) controller.view->RefreshViewCaches(true, 0, -1);
    host.LayoutDocumentWindow();
    if (CMangaEngine* doc = DocumentOf(controller)) doc->SetModified();
    host.RefreshPanels(panels);
}

}  // namespace

int32_t CanvasRotationUndoCode(int32_t code) {
    static constexpr int32_t kUndoCodes[5] = {0, 1, 3, 4, 2};
    return code >= 0 && code < 5 ? kUndoCodes[code] : -1;
}

void RotateCanvasOf(CCommandHost& host, CMangaEvent& controller, int32_t code) {
    CMangaEngine* doc = DocumentOf(controller);
    const int32_t undoCode = CanvasRotationUndoCode(code);
    if (!doc || undoCode < 0 || IsDocumentBusy()) return;
    if (!AllowCanvasGrowth(*doc, TurnedCanvas(*doc, code), 0)) return;
    CWaitCursorScope wait;
    {
        CProgressScope progress(false);
        // The step turns the whole canvas back when undone, so it is recorded once the turn is
        // whole: a turn that runs out of memory undoes itself and leaves no step.
        doc->RotateCanvas(code, GetProgramProgress());
        if (controller.undo) {
            try {
                controller.undo->PushSimple(kUndoCanvasRotate, uint8_t(undoCode),
                                            kCanvasRotationUndo[undoCode].caption);
            } catch (...) {
                doc->RotateCanvas(kCanvasRotationUndo[undoCode].undoCode, nullptr);
                throw;
            }
        }
    }
    RefreshAfterTurn(host, controller, kPanelNaviResize | kPanelLayerResize | kPanelObjectResize);
}

void RotateLayerQuarter(CCommandHost& host, CMangaEvent& controller, int32_t code) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsRaster() || code < 0 || code > 2) return;
    // The layer packed into the history, and turned into a grid of its own beside it.
    if (!AllowDocumentGrowth(*doc, LayerTurnCourse(*doc, *layer, code,
                                                   controller.undo ? LayerSnapshotBytes(*layer) : 0)))
        return;
    {
        CProgressScope progress(false);
        if (controller.undo) controller.undo->PushLayer(layer, doc->GetActiveLayerIndex(), "Layer (Rotate)");
        auto turn = [code](auto& tiles) {
            if (code == 0)
                tiles.RotateRight(nullptr);
            else if (code == 1)
                tiles.RotateLeft(nullptr);
            else
                tiles.Rotate180(nullptr);
        };
        if (layer->kind == CMangaLayer::kKind32)
            turn(layer->tiles32);
        else if (layer->kind == CMangaLayer::kKind8)
            turn(layer->tiles8);
        else
            turn(layer->tiles1);
        // The turned grid (H x W on a canvas that is not square) is fitted back to the canvas.
        layer->Offset(0, 0);
        if (code != 2) layer->ResizeLevels();
        layer->ResizeThumbnail();
        if (layer->kind == CMangaLayer::kKind8) layer->RefreshHalftone();
        NotifyLayerChanged(doc, layer);
    }
    RefreshAfterTurn(host, controller, kPanelNaviResize | kPanelLayerResize);
}

void RotateLayerByAngle(CCommandHost& host, CMangaEvent& controller, double angle, bool highQuality) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    // A vector layer would record a step that changes nothing (its menu item is disabled anyway).
    if (!layer || !layer->IsRaster() || angle == 0.0) return;
    // The layer packed into the history, and turned into a grid large enough for the turned content.
    if (!AllowDocumentGrowth(*doc, LayerAngleCourse(*doc, *layer, angle,
                                                    controller.undo ? LayerSnapshotBytes(*layer) : 0)))
        return;
    {
        CProgressScope progress(false);
        if (controller.undo) controller.undo->PushLayer(layer, doc->GetActiveLayerIndex(), "Layer (Rotate)");
        RotateLayer(layer, angle, highQuality, GetProgramProgress());
        layer->ResizeLevels();
        layer->ResizeThumbnail();
        if (layer->kind == CMangaLayer::kKind8) layer->RefreshHalftone();
        NotifyLayerChanged(doc, layer);
    }
    RefreshAfterTurn(host, controller, kPanelNaviResize | kPanelLayerResize);
}

void CmdRotateCanvas(int32_t code) {
    if (CMangaEvent* c = ActiveCommandController()) RotateCanvasOf(*GetCommandHost(), *c, code);
}

void RotateActiveLayer(int32_t code) {
    if (CMangaEvent* c = ActiveCommandController()) RotateLayerQuarter(*GetCommandHost(), *c, code);
}

void CmdRotateLayerByAngle() {
    CMangaEvent* c = ActiveCommandController();
    CMangaEngine* doc = c ? DocumentOf(*c) : nullptr;
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return;
    TFormRot& form = RotForm();
    // The preview: the layer's picture fitted into the dialog's surface; mono layers in black on
    // white whatever their colour.
    NRECT fit;
    FitSizeKeepAspect(form.surface.width, form.surface.height, layer->GetWidth(), layer->GetHeight(), &fit);
    CImage32 thumb32;
    CImage8 thumb8;
    thumb32.Resize(fit.width, fit.height);
    thumb8.Resize(fit.width, fit.height);
    layer->RenderThumbnail(&thumb32, &thumb8);
    form.picture.Resize(fit.width, fit.height);
    if (layer->kind == CMangaLayer::kKind8 || layer->kind == CMangaLayer::kKind1) {
        form.picture.Fill(0xffffffff);
        TBltInfo32 ink;
        ink.mode = 12;
        ink.color = 0xff000000;
        BltImage8ToImage32(ink, &form.picture, 0, 0, &thumb8);
    } else {
        TBltInfo32 copy;
        copy.mode = 0;
        form.picture.BltImage(copy, 0, 0, thumb32);
    }
    form.EditDeg->SetText("0");
    form.angle = 0.0;
    if (form.ShowModal() != platform::mrOk) return;
    RotateLayerByAngle(*GetCommandHost(), *c, form.angle, form.CheckBoxAA->Checked());
}

}  // namespace tavu
