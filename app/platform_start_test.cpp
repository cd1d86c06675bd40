// The program started on the platform the user chose, as a user starts it: a platform that cannot
// start here ends the start with the program's own message and status 1, whichever way it was
// chosen; the X platform on a virtual X server and the Wayland platform on a headless compositor
// come up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/desktop_session.h"

namespace {

using desktop_session::Shell;
using desktop_session::Stop;
using desktop_session::WaitUntil;
using TEnvironment = std::vector<std::pair<std::string, std::string>>;

// A Wayland socket whose listener takes every connection and closes it, at once or once the client's
// first messages have come, as a compositor does that fails or dies in the middle of a start; or,
// kept open, a compositor that answers the client's round trips and offers nothing at all (no
// surfaces, no screens, no shell).
enum class ECompositorFault { kClosesAtOnce, kClosesAfterTheFirstMessages, kOffersNothing };

class CBrokenCompositor {
public:
    CBrokenCompositor(const std::string& path, ECompositorFault fault) : fault_(fault) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0) {
            close(listener_);
            listener_ = -1;
            return;
        }
        thread_ = std::thread([this] { Serve(); });
    }
    ~CBrokenCompositor() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
    }
    bool Listening() const { return listener_ >= 0; }

private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (fault_ == ECompositorFault::kOffersNothing) {
                Answer(client);
            } else if (fault_ == ECompositorFault::kClosesAfterTheFirstMessages) {
                // The client's first messages are taken and answered by nothing but the close.
                pollfd first{client, POLLIN, 0};
                char bytes[256];
                if (poll(&first, 1, 5000) > 0) {
                    const ssize_t taken = read(client, bytes, sizeof bytes);
                    static_cast<void>(taken);
                }
            }
            close(client);
        }
    }

    // Answers each wl_display.sync (object 1, request 0) with the callback's done event and the
    // display's delete_id, and every other request with nothing, until the client goes or the test
    // ends: the registry the client asks for stays empty.
    void Answer(int client) {
        std::vector<uint8_t> taken;
        while (!stop_) {
            pollfd waiting{client, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            uint8_t bytes[4096];
            const ssize_t n = read(client, bytes, sizeof bytes);
            if (n <= 0) return;
            taken.insert(taken.end(), bytes, bytes + n);
            size_t at = 0;
            while (taken.size() - at >= 8) {
                uint32_t header[2];
                std::memcpy(header, taken.data() + at, 8);
                const size_t size = header[1] >> 16;
                if (size < 8 || taken.size() - at < size) break;
                if (header[0] == 1 && (header[1] & 0xFFFF) == 0 && size >= 12) {
                    uint32_t callback;
                    std::memcpy(&callback, taken.data() + at + 8, 4);
                    const uint32_t events[6] = {callback, (12u << 16) | 0u, 1u, 1u, (12u << 16) | 1u, callback};
                    if (write(client, events, sizeof events) != ssize_t(sizeof events)) return;
                }
                at += size;
            }
            taken.erase(taken.begin(), taken.begin() + ptrdiff_t(at));
        }
    }

    ECompositorFault fault_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The desktop tests' fixture gives the settings and runtime folders and stops the program at the end.
class PlatformStart : public desktop_session::DesktopSession {
protected:
    void TearDown() override {
        Stop(compositor_);
        DesktopSession::TearDown();
    }

    // Starts the program with the arguments given, in settings and runtime folders of the test's own,
    // with no display named but those given; what it writes goes to a file.
    void Launch(const std::vector<std::string>& args, const TEnvironment& environment) {
        TEnvironment env = {{"XDG_CONFIG_HOME", folder_ + "/config"},
                            {"XDG_RUNTIME_DIR", folder_ + "/runtime"},
                            {"LSAN_OPTIONS", "suppressions=" + folder_ + "/leaks"},
                            {"QT_QPA_PLATFORM", ""},
                            {"DISPLAY", ""},
                            {"WAYLAND_DISPLAY", ""},
                            {"WAYLAND_SOCKET", ""},
                            {"XDG_SESSION_TYPE", ""}};
        env.insert(env.end(), environment.begin(), environment.end());
        program_ = SpawnWithOutput(SORVEL_PROGRAM, args, env, folder_ + "/said");
    }
    // The exit status once the program has ended; -1 when it still runs after the time given.
    int Ended(int seconds) {
        int status = 0;
        const bool ended =
            WaitUntil([&] { return waitpid(program_, &status, WNOHANG) == program_; }, seconds);
        if (!ended) return -1;
        program_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool Running() const { return program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0; }
    std::string Said() const {
        std::ifstream in(folder_ + "/said");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static pid_t SpawnWithOutput(const std::string& program, const std::vector<std::string>& args,
                                 const TEnvironment& env, const std::string& output) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (const auto& [name, value] : env) {
                if (value.empty())
                    unsetenv(name.c_str());
                else
                    setenv(name.c_str(), value.c_str(), 1);
            }
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            std::vector<char*> argv = {const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    pid_t compositor_ = -1;
};

TEST_F(PlatformStart, APlatformThatCannotStartEndsTheStartWithTheProgramsMessage) {
    const std::string noCompositor =
        "Sorvel cannot start on the platform \"wayland\": no Wayland compositor answers";
    const struct {
        std::vector<std::string> args;
        TEnvironment environment;
        std::string said;
    } cases[] = {
        {{"-platform", "wayland"}, {}, noCompositor},
        {{"--platform", "wayland"}, {}, noCompositor},
        {{"--platform=wayland"}, {}, noCompositor},
        {{}, {{"QT_QPA_PLATFORM", "wayland"}}, noCompositor},
        // The X server named is not asked for a Wayland start.
        {{"--platform=wayland", "page.svk"}, {{"DISPLAY", ":77"}}, noCompositor},
        {{"-platform=bogus"},
         {},
         "Sorvel cannot start on the platform \"bogus\": no platform of that name is installed"},
        // A platform that fails only as the toolkit starts it (here Wayland over a connection that is
        // no connection) is reported as well.
        {{"-platform", "wayland"},
         {{"WAYLAND_SOCKET", "99"}},
         "Sorvel cannot start on the platform \"wayland\": the toolkit could not start it"},
    };
    for (const auto& c : cases) {
        const std::string shown = c.args.empty() ? "QT_QPA_PLATFORM" : c.args[0];
        Launch(c.args, c.environment);
        EXPECT_EQ(Ended(60), 1) << shown << "\n" << Said();
        EXPECT_NE(Said().find(c.said), std::string::npos) << shown << "\n" << Said();
        Stop(program_);
    }
}

// A compositor that takes the connection and then closes it fails inside the toolkit's own
// connection, past the program's look at the socket, where the toolkit ends the process itself: its
// report is given in the program's words, and the start ends with status 1.
TEST_F(PlatformStart, AWaylandConnectionThatBreaksInsideTheToolkitEndsTheStartWithTheProgramsMessage) {
    for (const ECompositorFault fault :
         {ECompositorFault::kClosesAtOnce, ECompositorFault::kClosesAfterTheFirstMessages}) {
        SCOPED_TRACE(fault == ECompositorFault::kClosesAtOnce ? "closed at once" : "closed after the first messages");
        const std::string socket = folder_ + "/runtime/wayland-broken";
        unlink(socket.c_str());
        CBrokenCompositor compositor(socket, fault);
        ASSERT_TRUE(compositor.Listening());
        Launch({"-platform", "wayland"}, {{"WAYLAND_DISPLAY", "wayland-broken"}});
        EXPECT_EQ(Ended(60), 1) << Said();
        EXPECT_NE(Said().find("Sorvel cannot start on the platform \"wayland\": the toolkit lost its connection to "
                              "the display server (The Wayland connection"),
                  std::string::npos)
            << Said();
        Stop(program_);
    }
}

// A compositor that answers but offers no surfaces makes the toolkit's platform code fault as it
// makes the first window: the start still ends with the program's message and status 1.
TEST_F(PlatformStart, ACompositorThatOffersNothingEndsTheStartWithTheProgramsMessage) {
    const std::string socket = folder_ + "/runtime/wayland-empty";
    unlink(socket.c_str());
    CBrokenCompositor compositor(socket, ECompositorFault::kOffersNothing);
    ASSERT_TRUE(compositor.Listening());
    Launch({"-platform", "wayland"}, {{"WAYLAND_DISPLAY", "wayland-empty"}});
    EXPECT_EQ(Ended(60), 1) << Said();
    EXPECT_NE(Said().find("Sorvel cannot start on the platform \"wayland\": the program stopped on a fault"),
              std::string::npos)
        << Said();
    Stop(program_);
}

TEST_F(PlatformStart, TheXChoiceComesUpOnAVirtualXServer) {
    desktop_session::TDesktop desktop(1024, 768, desktop_session::TManager::None);
    ASSERT_TRUE(desktop.Ready());
    // A Wayland compositor named beside it does not take the start the user gave to X.
    Launch({"--platform=xcb"}, {{"DISPLAY", desktop.Display()}, {"WAYLAND_DISPLAY", "wayland-9"}});
    const bool shown = WaitUntil(
        [&] { return !Running() || !desktop.X("xdotool search --onlyvisible --name '^Sorvel$'").empty(); },
        90);
    EXPECT_TRUE(shown && Running()) << Said();
}

// Weston runs headless, as root too, without a display of its own.
TEST_F(PlatformStart, TheWaylandChoiceComesUpOnAHeadlessCompositor) {
    if (Shell("command -v weston").empty()) GTEST_SKIP() << "weston is not installed";
    const std::string runtime = folder_ + "/runtime";
    compositor_ = SpawnWithOutput(
        "weston",
        {"--backend=headless-backend.so", "--socket=wayland-sorvel", "--idle-time=0", "--no-config"},
        {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, folder_ + "/compositor");
    ASSERT_TRUE(WaitUntil([&] { return access((runtime + "/wayland-sorvel").c_str(), F_OK) == 0; }, 30));
    // The client library's protocol log shows the windows the program makes on the compositor.
    Launch({"-platform", "wayland"}, {{"WAYLAND_DISPLAY", "wayland-sorvel"}, {"WAYLAND_DEBUG", "client"}});
    const bool shown = WaitUntil(
        [&] { return !Running() || Said().find("set_title(\"Sorvel\")") != std::string::npos; }, 90);
    EXPECT_TRUE(shown && Running()) << Said().substr(0, 4000);
}

}  // namespace
