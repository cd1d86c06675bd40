/*
 * Passes event flags, timer ticks and document changes on to the layer and navigator windows.
 * Either window may not exist, so FormLayer and FormNavi are tested separately and one works
 * without the other. Flags may be combined; for the layer window the controls are refreshed after
 * the list or the layout, so that they follow its new state.
 */
#include "panels/layers/layer_panels.h"

#include "commands/command_host.h"
#include "document/event_flags.h"
#include "document_window/mdi_child.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_navi.h"
#include "panels/layers/layer_panel_host.h"
#include "platform/paint_scope.h"

namespace tavu {

void ApplyLayerPanelCanvasFlags(uint32_t flags) {
    TMDIChild* child = LayerHostActiveChild();
    if (!child || !FormLayer) return;
    // An index of -1 means that no layer is previewed; the preview is drawn through the active
    // child's view, hence the early return without one.
    if ((flags & kEventLayerPreview) && FormLayer->previewedLayer != -1)
        child->view.DrawLayerPreview(child, FormLayer->previewedLayer);
    if (flags & kEventLayerFollow) {
        FormLayer->ScrollToActiveLayer();
        FormLayer->UpdateControls();
    }
}

void ApplyLayerPanelFlags(uint32_t flags) {
    if (FormLayer) {
        if (flags & kEventLayerList) {
            FormLayer->DrawList();
            FormLayer->UpdateControls();
            FormLayer->UpdateStatusLine();  // the memory line beneath the list follows it
        }
        if (flags & kEventLayerLayout) {
            FormLayer->FormResize(FormLayer);
            FormLayer->UpdateControls();
        }
    }
    if (FormNavi) {
        if (flags & kEventNaviRedraw) FormNavi->DrawView();
        if (flags & kEventNaviLayout) FormNavi->FormResize(FormNavi);
    }
}

void RefreshLayerPanels(uint32_t panels) {
    if (FormNavi) {
        if (panels & kPanelNaviResize) FormNavi->FormResize(FormNavi);
        if (panels & kPanelNaviUpdate) FormNavi->UpdateControls();
    }
    if (FormLayer) {
        if (panels & kPanelLayerResize) FormLayer->FormResize(FormLayer);
        if (panels & kPanelLayerUpdate) FormLayer->UpdateControls();
    }
    if ((panels & kPanelObjectResize) && LayerPanelHost().refreshObjects) LayerPanelHost().refreshObjects();
}

void LayerPanelsFollowActiveDocument() {
    if (FormLayer) {
        // The index belongs to the document shown until now, so it is dropped before the window is
        // laid out for the new one.
        FormLayer->previewedLayer = -1;
        FormLayer->FormResize(FormLayer);
        FormLayer->UpdateControls();
        FormLayer->UpdateStatusLine();
    }
    if (FormNavi) {
        FormNavi->UpdateToolBar();
        FormNavi->FormResize(FormNavi);
    }
}

void LayerPanelsWatch() {
    // Both calls share one guard, so a tick dropped during the navigator refresh skips the status
    // line too.
    platform::ShowOnly([] {
        if (FormNavi) FormNavi->RefreshImage();
        if (FormLayer) FormLayer->UpdateStatusLine();
    });
}

void TrackLayerPanelPointers() {
    if (FormLayer) platform::ShowOnly([] { FormLayer->TrackPointer(); });
}

bool IsLayerHighlighted() { return FormLayer && FormLayer->IsLayerHighlighted(); }

void EndLayerPreview() {
    if (FormLayer) FormLayer->EndLayerPreview();
}

void SaveLayerPanels() {
    if (FormLayer) FormLayer->SavePlacement();
    if (FormNavi) FormNavi->SavePlacement();
}

}  // namespace tavu
