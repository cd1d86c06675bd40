// The frame of every event handler the program attaches: what the user does runs as one command,
// and a command that throws is reported and taken back here, inside the program's own code, never
// left to the toolkit (which does not let exceptions through its event loop) or to the end of the
// program.
//
// The program fills in the hooks at start: every handler opens a command scope (scopes nest when a
// handler runs a modal loop), and a handler that throws has its scope's changes taken back and the
// user told before the scope closes. Without hooks a failure is only shown: memory running out as
// "Not enough memory", any other exception by its text.
#pragma once

#include <exception>

namespace platform {

enum class THandlerFailure {
    // std::bad_alloc, or std::length_error from a container asked to grow past what it can hold.
    kNoMemory,
    kError,
};

struct THandlerHooks {
    // Around every handler. Neither may throw.
    void (*enter)() = nullptr;
    void (*leave)() = nullptr;
    // A handler ended by an exception, inside its scope: take back, refresh, tell the user. what is
    // the exception's text for kError, null for kNoMemory.
    void (*failed)(THandlerFailure failure, const char* what) = nullptr;
};

void SetHandlerHooks(const THandlerHooks& hooks);
const THandlerHooks& GetHandlerHooks();

// Reports a failure as the hooks say, taking back the innermost open scope; never throws. A handler
// that stopped a failing piece of work itself (a script whose function ran out of memory) calls it
// to have its command fail as a whole.
void HandlerFailed(THandlerFailure failure, const char* what);
// The same for an exception that ended a handler: std::bad_alloc, and std::length_error from a
// container asked to grow past what it can hold, are memory running out.
void HandlerFailed(const std::exception& e);

// The scope of one handler.
class CHandlerScope {
public:
    CHandlerScope();
    ~CHandlerScope();
    CHandlerScope(const CHandlerScope&) = delete;
    CHandlerScope& operator=(const CHandlerScope&) = delete;
};

// An event that the toolkit delivers after a modal dialog's result was set, before the dialog's
// loop has ended, comes after the command that closed the dialog: memory that runs out in it (a
// window activated or laid out on the dialog's way out) fails nothing that is told, and HandlerFailed
// drops it. Scopes nest; the innermost holds.
class CAfterModalResultScope {
public:
    explicit CAfterModalResultScope(bool after);
    ~CAfterModalResultScope();
    CAfterModalResultScope(const CAfterModalResultScope&) = delete;
    CAfterModalResultScope& operator=(const CAfterModalResultScope&) = delete;

private:
    bool outer_;
};

// Runs the handler in a scope of its own; what it throws is reported, never propagated.
template <class F>
void GuardHandler(F&& handler) {
    CHandlerScope scope;
    try {
        handler();
    } catch (const std::exception& e) {
        HandlerFailed(e);
    }
}

}  // namespace platform
