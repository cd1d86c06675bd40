#include "panels/layers/layer_panel_host.h"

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

}  // namespace tavu
