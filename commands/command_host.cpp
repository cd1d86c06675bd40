/*
 * Keeps the one installed host and answers for its active window, with null or serial 0 standing
 * for none.
 */
#include "commands/command_host.h"

#include "platform/forms_form.h"

namespace tavu {

namespace {
CCommandHost* g_host = nullptr;
}

void SetCommandHost(CCommandHost* host) {
    g_host = host;
}

CCommandHost* GetCommandHost() {
    return g_host;
}

CMangaEvent* ActiveCommandController() {
    return g_host ? g_host->GetActiveController() : nullptr;
}

namespace {
uint64_t ActiveWindowSerial() {
    const platform::TForm* window = g_host ? g_host->GetActiveWindow() : nullptr;
    return window ? window->Serial() : 0;
}
}  // namespace

CActiveWindowMark::CActiveWindowMark()
    : controller_(ActiveCommandController()), window_(ActiveWindowSerial()) {}

CMangaEvent* CActiveWindowMark::Controller() const {
    // The stored pointer is only compared, never followed, so a controller destroyed during the
    // dialog is not touched here.
    if (!controller_ || ActiveWindowSerial() != window_ || ActiveCommandController() != controller_)
        return nullptr;
    return controller_;
}

}  // namespace tavu
