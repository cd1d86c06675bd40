#include "platform/handler_guard.h"

#include "platform/services_message_box.h"

namespace platform {

namespace {

THandlerHooks gHooks;

// What is shown when nothing better can be: the hooks are missing or failed themselves.
void ShowPlainly(THandlerFailure failure, const char* what) {
    try {
        ShowMessageBoxCode(nullptr, "", failure == THandlerFailure::kNoMemory ? "Not enough memory" : what ? what : "",
                           2, 0);
    } catch (...) {
        // Nothing more can be done than going on.
    }
}

}  // namespace

void SetHandlerHooks(const THandlerHooks& hooks) { gHooks = hooks; }

void HandlerFailed(THandlerFailure failure, const char* what) {
    if (!gHooks.failed) {
        ShowPlainly(failure, what);
        return;
    }
    try {
        gHooks.failed(failure, what);
    } catch (const std::bad_alloc&) {
        ShowPlainly(THandlerFailure::kNoMemory, nullptr);
    } catch (const std::length_error&) {
        ShowPlainly(THandlerFailure::kNoMemory, nullptr);
    } catch (const std::exception& e) {
        ShowPlainly(THandlerFailure::kError, e.what());
    }
}

CHandlerScope::CHandlerScope() {
    if (gHooks.enter) gHooks.enter();
}

CHandlerScope::~CHandlerScope() {
    if (gHooks.leave) gHooks.leave();
}

}  // namespace platform
