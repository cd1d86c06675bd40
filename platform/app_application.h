// The application: start-up, the forms it owns (created once each, in order; the first is the main
// form), the event loop, the application-wide message hook that sees key, system-key and tablet
// messages before any window, the message pump, the program folder and the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms_form.h"
#include "platform/forms_types.h"

namespace platform {

constexpr uint32_t WM_KEYDOWN = 0x100;
constexpr uint32_t WM_KEYUP = 0x101;
constexpr uint32_t WM_SYSKEYDOWN = 0x104;
constexpr uint32_t WM_SYSKEYUP = 0x105;

// A message as the hook sees it. Keys: wParam the virtual-key code, lParam bit 30 set for a repeat
// (the key was already down) and bit 31 for a release. Tablet: see input_tablet.h.
struct TMsg {
    HWND hwnd = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
};

using TMessageEvent = std::function<void(TMsg& msg, bool& handled)>;
// The application's idle handler: it runs when the loop has nothing else to do. done = false asks
// for the next call at once; done = true waits until an event has come.
using TIdleEvent = std::function<void(TObject* sender, bool& done)>;

class TApplication {
public:
    // Creates the toolkit's application once (argc and argv must outlive it), on the platform list
    // given (platform_choice.h) or, empty, the toolkit's own choice. A platform that fails to start
    // ends the program with a message and status 1.
    void Initialize(int& argc, char** argv, const std::string& toolkitPlatform = std::string());
    bool Initialized() const;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // Adopts a form made by the caller, runs its OnCreate, and makes the first one the main form.
    template <class T, class... A>
    T* CreateForm(A&&... args) {
        T* form = new T(std::forward<A>(args)...);
        Adopt(form);
        return form;
    }
    void Adopt(TForm* form);
    TForm* MainForm() const { return mainForm_; }
    // Frees an owned form from the event loop (a document window closed with the free action).
    void ReleaseForm(TForm* form);

    // Shows the main form and runs the loop until it closes; answers the exit code.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every waiting event, input included, and returns.
    void ProcessMessages();

    // The hook; a handler that sets handled swallows the message.
    TMessageEvent OnMessage;
    // Installs (or, empty, removes) the idle handler. Calls that ask for more come about a
    // millisecond apart, so that a handler waiting for its moment does not hold a whole core.
    void SetOnIdle(TIdleEvent handler);
    bool HasIdleHandler() const { return bool(onIdle_); }
    TNotifyEvent OnRestore;
    // Passes a message to the hook; answers handled.
    bool DeliverMessage(TMsg& msg);

    // The program file and its folder (Shift-JIS, the folder ending with the separator).
    const std::string& ExeName() const { return exeName_; }
    std::string ProgramFolder() const;
    // Command-line arguments after the program (Shift-JIS). An argument that has no Shift-JIS form is
    // refused: it reads as empty and Run shows a message about it.
    int ParamCount() const { return int(params_.size()); }
    std::string ParamStr(int index) const;

    // Destroys every owned form, last created first (OnDestroy runs for each).
    void DestroyForms();

private:
    void RunIdle();

    std::string title_;
    TIdleEvent onIdle_;
    void* idleTimer_ = nullptr;
    std::string exeName_;
    std::vector<std::string> params_;
    std::string refusedParam_;
    std::vector<TForm*> forms_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool running_ = false;
};

TApplication& Application();

// True when a display server can be reached (or a toolkit platform was chosen explicitly), so that
// windows can be shown at all.
bool DisplayAvailable();

}  // namespace platform
