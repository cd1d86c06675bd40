#include "app/command_guard.h"

#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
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

TMainForm* MainWindow() { return dynamic_cast<TMainForm*>(platform::Application().MainForm()); }

template <class TVisit>
void ForEachDocumentWindow(TMainForm* main, TVisit&& visit) {
    for (int i = 0; i < main->MDIChildCount(); ++i)
        if (auto* child = dynamic_cast<TMDIChild*>(main->MDIChildren(i))) visit(child);
}

// Whether each window's document was unsaved as the outermost command began, by the window's serial:
// taking the command back sets the modified mark from the history, which knows nothing of a change
// no step recorded (a script that records nothing) made before it. Kept from command to command so
// that noting them allocates nothing.
std::vector<std::pair<uint64_t, bool>> gModifiedAtStart;

void NoteModifiedAtStart() {
    gModifiedAtStart.clear();
    TMainForm* main = MainWindow();
    if (!main) return;
    try {
        ForEachDocumentWindow(main, [](TMDIChild* child) {
            gModifiedAtStart.emplace_back(child->serial, child->document && child->document->modified);
        });
    } catch (const std::bad_alloc&) {
        // Without room for the list the marks come from the histories alone, as they always did.
        gModifiedAtStart.clear();
    }
}

bool WasModifiedAtStart(const TMDIChild& child) {
    for (const auto& [serial, modified] : gModifiedAtStart)
        if (serial == child.serial) return modified;
    return false;
}

void Enter() {
    if (gDepth == 0) {
        ForgetFailedPictureSize();
        NoteModifiedAtStart();
    }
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
    // Listed first: a window the command made goes on the way.
    std::vector<TMDIChild*> windows;
    ForEachDocumentWindow(main, [&windows](TMDIChild* child) { windows.push_back(child); });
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
        const bool rolledBack = child->undo.ChangedInCommand();
        const int32_t undone = child->undo.RollBackCommand(child, child->document, &child->view);
        if (rolledBack && child->document && WasModifiedAtStart(*child)) child->document->modified = true;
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
    TMainForm* main = MainWindow();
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
