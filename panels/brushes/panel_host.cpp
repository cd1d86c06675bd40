/*
 * Gives the tool windows one shared record of callbacks and pointers, with wrappers that check
 * each entry before using it. Calling an empty std::function throws, so the wrappers answer with a
 * neutral value or do nothing instead. The record is looked up on each call, so entries filled in
 * or replaced later take effect at once.
 */
#include "panels/brushes/panel_host.h"

#include "document/manga_core.h"
#include "document/manga_engine.h"
#include "view/manga_view.h"

namespace tavu {

// Built on the first call and shared from then on; callers get a reference, so assigning a fresh
// record resets it for all of them.
TBrushPanelHost& BrushPanelHost() {
    static TBrushPanelHost host;
    return host;
}

CMangaControl* HostPaintState() { return BrushPanelHost().paintState; }

CMangaEngine* HostActiveDocument() {
    auto& host = BrushPanelHost();
    return host.activeDocument ? host.activeDocument() : nullptr;
}

CMangaView* HostActiveView() {
    auto& host = BrushPanelHost();
    return host.activeView ? host.activeView() : nullptr;
}

bool HostActiveDocumentBusy() {
    CMangaEngine* document = HostActiveDocument();
    return document && document->busy;
}

int32_t HostActiveDpi() {
    CMangaEngine* document = HostActiveDocument();
    // A document whose resolution is zero or negative also counts as 600.
    return document && document->GetDpi() > 0 ? document->GetDpi() : 600;
}

double HostActiveZoom() {
    CMangaView* view = HostActiveView();
    return view && view->info ? view->info->zoom : 1.0;
}

void HostRedrawActiveCanvas() {
    auto& host = BrushPanelHost();
    if (host.redrawActiveCanvas) host.redrawActiveCanvas();
}

void HostForwardKeyDown(uint16_t key, platform::TShiftState shift) {
    auto& host = BrushPanelHost();
    if (host.forwardKeyDown) host.forwardKeyDown(key, shift);
}

void HostForwardKeyUp(uint16_t key, platform::TShiftState shift) {
    auto& host = BrushPanelHost();
    if (host.forwardKeyUp) host.forwardKeyUp(key, shift);
}

void HostForwardWheel(bool down, platform::TShiftState shift, platform::TPoint pos, bool& handled) {
    auto& host = BrushPanelHost();
    if (host.forwardWheel) host.forwardWheel(down, shift, pos, handled);
}

bool HostResolvePendingTransform() {
    auto& host = BrushPanelHost();
    // Without a callback the answer is true, meaning not cancelled, so the caller may go on.
    return host.resolvePendingTransform ? host.resolvePendingTransform() : true;
}

bool HostToolWindowRequest(TToolWindowRequest request) {
    auto& host = BrushPanelHost();
    return host.toolWindowRequest && host.toolWindowRequest(request);
}

platform::TForm* HostToolWindow(const char* className) {
    auto& host = BrushPanelHost();
    return host.toolWindow ? host.toolWindow(className) : nullptr;
}

TToolWindowRoutes BrushPanelRoutes() {
    TToolWindowRoutes routes;
    routes.keyDown = &HostForwardKeyDown;
    routes.keyUp = &HostForwardKeyUp;
    routes.wheel = &HostForwardWheel;
    return routes;
}

std::string HostSetLabel(int32_t kind, int32_t set) {
    auto& host = BrushPanelHost();
    // An empty label from the callback is passed on as it is; the default only steps in when no
    // callback is set.
    if (host.setLabel) return host.setLabel(kind, set);
    return HostSetComboLabel(kind, set);
}

std::string HostSetComboLabel(int32_t kind, int32_t set) {
    static const char* const kDefaults[6] = {"--", "A", "B", "C", "D", "E"};
    auto& host = BrushPanelHost();
    std::string label = host.setLabel ? host.setLabel(kind, set) : std::string();
    // Set 1 with an empty label becomes "A"; a set outside 0 to 5 keeps the empty text.
    if (label.empty() && set >= 0 && set < 6) label = kDefaults[set];
    return label;
}

}  // namespace tavu
