/*
 * One record, built on the first call and shared by the functions here, holds the main window's
 * pointers and callbacks, so a newly filled entry counts from the next call.
 */
#include "panels/layers/object_panel_host.h"

#include "document_window/mdi_child.h"

namespace tavu {

TObjectPanelHost& ObjectPanelHost() {
    static TObjectPanelHost host;
    return host;
}

TMDIChild* ObjectPanelActiveChild() {
    const TObjectPanelHost& h = ObjectPanelHost();
    return h.activeChild ? h.activeChild() : nullptr;
}

CMangaView* ObjectPanelActiveView() {
    TMDIChild* child = ObjectPanelActiveChild();
    return child ? &child->view : nullptr;
}

std::vector<TMDIChild*> ObjectPanelDocumentWindows() {
    const TObjectPanelHost& h = ObjectPanelHost();
    // Without a window list the active child stands in, so the result then holds one window or
    // none.
    if (h.documentWindows) return h.documentWindows();
    std::vector<TMDIChild*> list;
    if (TMDIChild* child = ObjectPanelActiveChild()) list.push_back(child);
    return list;
}

void ObjectPanelApplyFlags(uint32_t flags) {
    const TObjectPanelHost& h = ObjectPanelHost();
    // Zero flags stop here, so the callback runs only when at least one bit is set.
    if (h.applyEventFlags && flags) h.applyEventFlags(flags);
}

CMangaControl* ObjectPanelPaintState() {
    return ObjectPanelHost().paintState;
}

platform::TForm* ObjectPanelObjectWindow() {
    TObjectPanelHost& host = ObjectPanelHost();
    return host.objectWindow ? host.objectWindow() : nullptr;
}

}  // namespace tavu
