/*
 * Keeps the one record of main-window hooks that the layer and navigator windows share, and wraps
 * calls through hooks that may be empty. An empty hook gives null, false or no action, so callers
 * need not test the hook itself.
 */
#include "panels/layers/layer_panel_host.h"

#include "document_window/mdi_child.h"

namespace tavu {

TLayerPanelHost& LayerPanelHost() {
    static TLayerPanelHost host;
    return host;
}

TMDIChild* LayerHostActiveChild() {
    TLayerPanelHost& host = LayerPanelHost();
    return host.activeChild ? host.activeChild() : nullptr;
}

void LayerHostApplyFlags(uint32_t flags) {
    TLayerPanelHost& host = LayerPanelHost();
    if (host.applyEventFlags && flags) host.applyEventFlags(flags);
}

bool LayerHostNaviHighQuality() {
    TLayerPanelHost& host = LayerPanelHost();
    return host.naviHighQuality && host.naviHighQuality();
}

// The handlers capture nothing and look the host up at each event, so a hook set after the routes
// were made still takes effect.
TToolWindowRoutes LayerPanelRoutes() {
    TToolWindowRoutes routes;
    routes.keyDown = [](uint16_t key, platform::TShiftState) {
        if (LayerPanelHost().forwardKeyDown) LayerPanelHost().forwardKeyDown(key);
    };
    routes.keyUp = [](uint16_t key, platform::TShiftState) {
        if (LayerPanelHost().forwardKeyUp) LayerPanelHost().forwardKeyUp(key);
    };
    routes.wheel = [](bool down, platform::TShiftState shift, platform::TPoint pos, bool& handled) {
        TMDIChild* child = LayerHostActiveChild();
        if (!child) return;
        if (down)
            child->FormMouseWheelDown(child, shift, pos, handled);
        else
            child->FormMouseWheelUp(child, shift, pos, handled);
    };
    return routes;
}

}  // namespace tavu
