// Copy, cut and paste of objects from the Edit menu while the active layer is a vector layer: the
// object window hands the open document windows to the object clipboard, each under a number that
// stays the window's own for as long as it is open.
#include <chrono>
#include <map>
#include <thread>

#include "commands/object_clipboard.h"
#include "document_window/mdi_child.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_panel_host.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

uint32_t WindowNumber(const TMDIChild* child) {
    static std::map<const TMDIChild*, uint32_t> numbers;
    static uint32_t next = 1;
    auto it = numbers.find(child);
    if (it == numbers.end()) it = numbers.emplace(child, next++).first;
    return it->second;
}

TClipWindow ClipWindowOf(TMDIChild* child) {
    TClipWindow w;
    if (!child) return w;
    w.id = WindowNumber(child);
    w.document = child->document;
    w.undo = &child->undo;
    w.view = &child->view;
    return w;
}

std::vector<TClipWindow> OpenClipWindows() {
    std::vector<TClipWindow> list;
    for (TMDIChild* child : ObjectPanelDocumentWindows()) list.push_back(ClipWindowOf(child));
    return list;
}

void CopyOrCut(TFormObject* form, int32_t tag) {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return;
    CWaitCursorScope wait;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CopyVectorObjectsToClipboard(tag, ClipWindowOf(child), OpenClipWindows());
    form->UpdateView();
}

}  // namespace

void TFormObject::CopyVectorObjects() {
    CopyOrCut(this, kClipTagCopyObjects);
}

void TFormObject::CutVectorObjects() {
    CopyOrCut(this, kClipTagCutObjects);
}

void TFormObject::MarkCutVectorObjects() {
    ::tavu::MarkCutVectorObjects(OpenClipWindows());
    UpdateView();
}

void TFormObject::PasteVectorObjects() {
    TMDIChild* child = ObjectPanelActiveChild();
    if (!child) return;
    CWaitCursorScope wait;
    const uint32_t flags = ::tavu::PasteVectorObjects(ClipWindowOf(child), OpenClipWindows());
    for (TMDIChild* window : ObjectPanelDocumentWindows()) window->RedrawCanvas();
    child->FormResize(nullptr);
    ObjectPanelApplyFlags(flags);
    UpdateView();
}

}  // namespace tavu
