/*
 * Holds one process-wide record of hooks, built empty on first use, and wraps each call in a test,
 * so an unset hook yields null, an empty string or no action.
 */
#include "document_objects/object_dialog_host.h"

namespace tavu {

TObjectDialogHost& ObjectDialogHost() {
    static TObjectDialogHost host;
    return host;
}

CMangaEngine* ActiveDocument() {
    const TObjectDialogHost& host = ObjectDialogHost();
    return host.activeDocument ? host.activeDocument() : nullptr;
}

std::string RecentFont(int index) {
    const TObjectDialogHost& host = ObjectDialogHost();
    // Index 10 returns an empty string without reaching the hook.
    if (index < 0 || index > 9 || !host.recentFont) return std::string();
    return host.recentFont(index);
}

void RedrawActiveDocument() {
    const TObjectDialogHost& host = ObjectDialogHost();
    if (host.redrawDocument) host.redrawDocument();
}

void RefreshObjectPanel() {
    const TObjectDialogHost& host = ObjectDialogHost();
    if (host.refreshObjectPanel) host.refreshObjectPanel();
}

}  // namespace tavu
