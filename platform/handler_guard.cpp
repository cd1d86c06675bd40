#include "platform/handler_guard.h"

#include <new>
#include <stdexcept>

#include "platform/paint_scope.h"
#include "platform/services_message_box.h"

namespace platform {

namespace {

THandlerHooks gHooks;
bool gAfterModalResult = false;

THandlerFailure Classify(const std::exception& e) {
    return dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e)
               ? THandlerFailure::kNoMemory
               : THandlerFailure::kError;
}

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

const THandlerHooks& GetHandlerHooks() { return gHooks; }

void HandlerFailed(THandlerFailure failure, const char* what) {
    // A paint that ran out of memory drops its frame: no command failed.
    if (failure == THandlerFailure::kNoMemory && CPaintScope::DropFrame()) return;
    // Nor did one after a modal dialog's result was set.
    if (failure == THandlerFailure::kNoMemory && gAfterModalResult) return;
    if (!gHooks.failed) {
        ShowPlainly(failure, what);
        return;
    }
    try {
        gHooks.failed(failure, what);
    } catch (const std::exception& e) {
        ShowPlainly(Classify(e), e.what());
    }
}

void HandlerFailed(const std::exception& e) {
    const THandlerFailure failure = Classify(e);
    HandlerFailed(failure, failure == THandlerFailure::kNoMemory ? nullptr : e.what());
}

CAfterModalResultScope::CAfterModalResultScope(bool after) : outer_(gAfterModalResult) {
    gAfterModalResult = after;
}

CAfterModalResultScope::~CAfterModalResultScope() { gAfterModalResult = outer_; }

CHandlerScope::CHandlerScope() {
    if (gHooks.enter) gHooks.enter();
}

CHandlerScope::~CHandlerScope() {
    if (gHooks.leave) gHooks.leave();
}

}  // namespace platform
