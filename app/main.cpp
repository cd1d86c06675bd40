// Program start. One instance runs per user and display: a second start hands its document path to
// the first and ends. The first creates every form in order, runs the message loop until the main
// window closes, and releases the instance lock.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/main_form.h"
#include "app/progress_window.h"
#include "app/start_forms.h"
#include "image/parallel_for.h"
#include "image/runtime_info.h"
#include "platform/app_application.h"
#include "platform/app_post.h"
#include "platform/app_single_instance.h"
#include "platform/memory_room.h"
#include "platform/platform_choice.h"
#include "platform/start_time_limit.h"
#include "widgets/engine_hooks.h"
#include "widgets/message_box.h"

namespace {

// A second start that could not pass its path waits no longer than this for the first instance.
constexpr int kHandOffTimeoutMs = 5000;
// How long the start waits for its display server to answer (the program's probe of it and the
// toolkit's first round trips) before it gives up with a message.
constexpr int kDisplayAnswerSeconds = 30;
// How long the start waits for its tool windows to come onto the screen before it reads the document
// it was given; a window manager that keeps one off the screen does not hold the start longer.
constexpr int kShownWindowsWaitMs = 1000;

}  // namespace

int main(int argc, char** argv) {
    // The platform the user chose, in whichever spelling, or else the display that answers; one that
    // cannot start here is reported before the toolkit would abort on it.
    const platform::TPlatformChoice choice = platform::TakePlatformChoice(argc, argv);
    // Before any thread of the program's runs.
    platform::KeepHeapWithinAddressLimit();
    tavu::DetectCpuLevel(&tavu::GetRuntimeInfo().cpuLevel);
    platform::TApplication& app = platform::Application();
    {
        // A display server that takes the connection and never answers ends the start with a
        // message too, rather than holding it for good.
        platform::CStartTimeLimit limit(std::chrono::seconds(kDisplayAnswerSeconds),
                                        platform::NoAnswerMessage(choice, "", kDisplayAnswerSeconds));
        std::string toolkitPlatform, message;
        if (!platform::ResolveToolkitPlatform(choice, &toolkitPlatform, &message)) {
            std::fputs(message.c_str(), stderr);
            return 1;
        }
        limit.SetMessage(platform::NoAnswerMessage(choice, toolkitPlatform, kDisplayAnswerSeconds));
        app.Initialize(argc, argv, toolkitPlatform);
    }
    const std::string path = tavu::WholePath(app.ParamStr(1), tavu::CurrentFolder());
    platform::TSingleInstance instance;
    if (!instance.Acquire("sorvel_app")) {
        if (argc > 1 && argv[1][0] && path.empty()) {
            // The name has no form the program can use; it is shown as the system gave it.
            std::fprintf(stderr, "%s : this file name cannot be used by the program.\n", argv[1]);
            return 3;
        }
        if (!platform::TSingleInstance::HandOff("sorvel_app", path, platform::kHandOffTag, kHandOffTimeoutMs)) {
            std::fprintf(stderr,
                         "Sorvel is already running but did not answer; the document was not handed over.\n");
            return 2;
        }
        return 0;
    }
    // Whole-page work (compositing, mipmaps, page scaling) spreads over the processors the program
    // may run on.
    tavu::SetWorkerThreadCount(tavu::ProgramWorkerThreadCount());
    tavu::InstallProgressWindow();
    tavu::InstallEngineHooks();
    app.SetTitle("Sorvel");
    tavu::SetMessageBoxCaption("Sorvel");
    tavu::TMainForm* main = tavu::CreateStartForms();
    main->commandLinePath = path;
    // The document named at start is read before the main window shows, so that the window comes up
    // with its page whether a window manager runs or not. The tool windows shown so far get their
    // first paint before the read takes the thread; the read then has the processor to itself rather
    // than sharing it with the main window's first paint and the window manager's framing.
    if (!path.empty()) platform::WaitForShownWindows(kShownWindowsWaitMs);
    main->OpenCommandLineDocument();
    const int code = app.Run();
    app.DestroyForms();
    instance.Release();
    return code;
}
