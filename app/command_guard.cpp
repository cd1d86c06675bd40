#include "app/command_guard.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document_window/mdi_child.h"
#include "formats/images/picture_memory.h"
#include "image/picture_size_note.h"
#include "platform/app_application.h"
#include "platform/handler_guard.h"
#include "platform/memory_backstop.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

// For each open scope, the serial the next document window would take when it began. Deeper scopes
// than this are rare (modal loops within modal loops); they are counted but not watched.
constexpr int32_t kWatchedDepth = 64;
std::array<uint64_t, kWatchedDepth> gFirstNewWindow{};
int32_t gDepth = 0;

void Enter() {
    if (gDepth == 0) ForgetFailedPictureSize();
    if (gDepth < kWatchedDepth) gFirstNewWindow[size_t(gDepth)] = TMDIChild::NextSerial();
    ++gDepth;
    CMangaUndo::EnterCommand();
}

void Leave() {
    CMangaUndo::LeaveCommand();
    if (gDepth > 0) --gDepth;
}

// Takes the failed command back in every window; answers whether the active one changed.
uint32_t TakeBack(TMainForm* main) {
    const uint64_t firstNew = gDepth >= 1 && gDepth <= kWatchedDepth ? gFirstNewWindow[size_t(gDepth - 1)] : UINT64_MAX;
    std::vector<TMDIChild*> windows;
    for (int i = 0; i < main->MDIChildCount(); ++i)
        if (auto* child = dynamic_cast<TMDIChild*>(main->MDIChildren(i))) windows.push_back(child);
    uint32_t flags = 0;
    for (TMDIChild* child : windows) {
        if (child->serial >= firstNew) {
            // A window the failed command made holds whatever it got to: it goes.
            TMainForm::DiscardDocumentWindow(child);
            flags |= kEventLayerList | kEventLayerLayout | kEventObjectLayout | kEventNaviLayout;
            continue;
        }
        // A stroke or drag that was under way is dropped: nothing stays painted without its step.
        child->event.Reset(false);
        const int32_t undone = child->undo.RollBackCommand(child, child->document, &child->view);
        if (child == main->GetActiveChild()) flags |= uint32_t(undone);
        if (undone != 0 || child == main->GetActiveChild()) child->RedrawCanvas();
    }
    return flags;
}

std::string FailureText(platform::THandlerFailure failure, const char* what) {
    if (failure != platform::THandlerFailure::kNoMemory) return what ? what : "";
    return TakeNotEnoughMemoryText();
}

void Failed(platform::THandlerFailure failure, const char* what) {
    // Memory that ran out was most often refused by the backstop, which keeps a reserve for what
    // follows: undoing the command's steps may unpack undo records, and the message needs its
    // window. They may use it.
    platform::CUnwindScope unwinding;
    auto* main = dynamic_cast<TMainForm*>(platform::Application().MainForm());
    // The text first: what the failure left behind is gone once the windows are refreshed.
    const std::string text = FailureText(failure, what);
    if (main) {
        const uint32_t flags = TakeBack(main);
        main->ApplyEventFlags(flags | kEventLayerList | kEventLayerLayout | kEventObjectLayout | kEventNaviLayout);
    }
    ShowMessageBox(main, text, kMessageIconWarning, kMessageButtonsOk);
}

}  // namespace

void InstallCommandGuard() {
    platform::THandlerHooks hooks;
    hooks.enter = &Enter;
    hooks.leave = &Leave;
    hooks.failed = &Failed;
    platform::SetHandlerHooks(hooks);
}

}  // namespace tavu
