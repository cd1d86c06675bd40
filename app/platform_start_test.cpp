// The program started on the platform the user chose, as a user starts it: a platform that cannot
// start here ends the start with the program's own message and status 1, whichever way it was
// chosen; the X platform on a virtual X server and the Wayland platform on a headless compositor
// come up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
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

// A socket listening at the path, with the flags given beside SOCK_CLOEXEC; -1 where it cannot.
int ListenAt(const std::string& path, int flags) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (listener >= 0 &&
        (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0)) {
        close(listener);
        return -1;
    }
    return listener;
}

// A Wayland socket whose listener takes every connection and closes it, at once or once the client's
// first messages have come, as a compositor does that fails or dies in the middle of a start; or,
// kept open, a compositor that answers the client's round trips and offers nothing at all (no
// surfaces, no screens, no shell).
enum class ECompositorFault { kClosesAtOnce, kClosesAfterTheFirstMessages, kOffersNothing };

class CBrokenCompositor {
public:
    CBrokenCompositor(const std::string& path, ECompositorFault fault) : fault_(fault) {
        listener_ = ListenAt(path, 0);
        if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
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

// An X display whose socket takes every connection and sends nothing but random bytes, 4 KB every
// tenth of a second, as a program that is no X server (or a server gone wrong) may; on a display that
// no server holds, kept so for the life of the object. The bytes come from the seed given, the same
// on every run. An opening given is sent first, as an X server answers: once the client has asked
// (sent before, libxcb would take it for an answer to a request).
class CGarbageDisplay {
public:
    explicit CGarbageDisplay(uint32_t seed, std::string opening = "") : random_(seed), opening_(std::move(opening)) {
        if (display_.Name().empty()) return;
        path_ = "/tmp/.X11-unix/X" + display_.Name().substr(1);
        mkdir("/tmp/.X11-unix", 01777);
        // Nothing answers there (the display is free): a socket file left there is no one's.
        unlink(path_.c_str());
        listener_ = ListenAt(path_, SOCK_NONBLOCK);
        if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
    }
    ~CGarbageDisplay() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) {
            close(listener_);
            unlink(path_.c_str());
        }
    }
    // The display's name; empty when it could not be made.
    std::string Name() const { return listener_ >= 0 ? display_.Name() : std::string(); }

private:
    void Serve() {
        std::vector<TClient> clients;
        std::vector<uint8_t> bytes(4096);
        auto next = std::chrono::steady_clock::now();
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            poll(&waiting, 1, 20);
            for (int client; (client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
                clients.push_back({client, opening_.empty()});
            // What a client sends is read and dropped; its first bytes are answered by the opening.
            for (TClient& client : clients) {
                char taken[4096];
                bool asked = false;
                while (read(client.fd, taken, sizeof taken) > 0) asked = true;
                if (asked && !client.opened) {
                    client.opened = true;
                    if (send(client.fd, opening_.data(), opening_.size(), MSG_NOSIGNAL) < 0) client.gone = true;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= next) {
                next = now + std::chrono::milliseconds(100);
                for (TClient& client : clients) {
                    if (!client.opened || client.gone) continue;
                    for (uint8_t& b : bytes) b = uint8_t(random_() >> 24);
                    if (send(client.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN)
                        client.gone = true;
                }
            }
        }
        for (const TClient& client : clients) close(client.fd);
    }

    struct TClient {
        int fd;
        bool opened;  // sent its opening, or has none
        bool gone = false;
    };

    free_display::TUnansweredDisplay display_;
    std::string path_;
    std::mt19937 random_;
    std::string opening_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// An X client in the window manager's place that lets no window onto the screen: the program's
// windows are made and asked to be shown, and none ever is.
class CWithholdingManager {
public:
    explicit CWithholdingManager(const std::string& display) : x_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(x_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* refused =
            xcb_request_check(x_, xcb_change_window_attributes_checked(x_, root_, XCB_CW_EVENT_MASK, &redirect));
        ready_ = refused == nullptr;
        free(refused);
    }
    ~CWithholdingManager() { xcb_disconnect(x_); }
    bool Ready() const { return ready_; }

    // The program's main window among the root's children, by its title; empty while there is none.
    std::string MainWindow() const {
        std::string found;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, root_), nullptr);
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found.empty(); ++i) {
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                x_, xcb_get_property(x_, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
            if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                    size_t(xcb_get_property_value_length(name))) == "Sorvel") {
                char id[32];
                snprintf(id, sizeof id, "0x%x", children[i]);
                found = id;
            }
            free(name);
        }
        free(tree);
        return found;
    }

private:
    xcb_connection_t* x_;
    xcb_window_t root_ = 0;
    bool ready_ = false;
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
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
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
    const free_display::TUnansweredDisplay unanswered;
    ASSERT_FALSE(unanswered.Name().empty()) << "no display is free on this machine";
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
        {{"--platform=wayland", "page.svk"}, {{"DISPLAY", unanswered.Name()}}, noCompositor},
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

// A display whose socket sends random bytes is no display: the start ends with the program's message
// and status 1, having written nothing of those bytes to the terminal nor anything into its settings
// folder. The first start's bytes ask for authentication, with the rest of them as the reason. The
// suite starts it a few times; SORVEL_GARBAGE_STARTS asks for more, as a run by hand does.
TEST_F(PlatformStart, ADisplayThatSendsGarbageEndsTheStartWithTheProgramsMessage) {
    int starts = 3;
    if (const char* asked = getenv("SORVEL_GARBAGE_STARTS")) starts = std::max(1, atoi(asked));
    for (int start = 1; start <= starts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const CGarbageDisplay garbage{uint32_t(start), start == 1 ? std::string(1, '\2') : std::string()};
        ASSERT_FALSE(garbage.Name().empty()) << "no display is free on this machine";
        Launch({}, {{"DISPLAY", garbage.Name()}});
        EXPECT_EQ(Ended(60), 1) << Said().substr(0, 2000);
        EXPECT_EQ(Said().rfind("Sorvel cannot show its windows: the display \"" + garbage.Name() + "\" cannot be opened",
                               0),
                  0u)
            << Said().substr(0, 2000);
        Stop(program_);
        EXPECT_EQ(Shell("find '" + folder_ + "/config' -type f"), "") << "the settings were written";
    }
}

// Asked to close before the display server has shown any of its windows (as a display that sends
// what is no display's may ask it, or a window manager gone wrong), the program has not started:
// it ends with the program's message and status 1, its settings folder as it was.
// An X server that refuses the connection with a reason in words: the reason is in the program's
// message.
TEST_F(PlatformStart, AServersRefusalIsGivenWithItsReason) {
    const std::string reason = "No protocol specified";
    // Refused (0), the reason's length, protocol 11.0, the length of what follows in 4-byte units.
    std::string refusal = {'\0', char(reason.size()), 11, 0, 0, 0, char((reason.size() + 3) / 4), 0};
    refusal += reason;
    refusal.resize(8 + (reason.size() + 3) / 4 * 4, '\0');
    const CGarbageDisplay refusing{1, refusal};
    ASSERT_FALSE(refusing.Name().empty()) << "no display is free on this machine";
    Launch({}, {{"DISPLAY", refusing.Name()}});
    EXPECT_EQ(Ended(60), 1) << Said();
    EXPECT_EQ(Said().rfind("Sorvel cannot show its windows: the display \"" + refusing.Name() +
                               "\" cannot be opened (No protocol specified).",
                           0),
              0u)
        << Said();
}

TEST_F(PlatformStart, AQuitBeforeTheWindowsAreShownEndsTheStartWithTheProgramsMessage) {
    desktop_session::TDesktop desktop(1024, 768, desktop_session::TManager::None);
    ASSERT_TRUE(desktop.Ready());
    const CWithholdingManager manager(desktop.Display());
    ASSERT_TRUE(manager.Ready());
    Launch({}, {{"DISPLAY", desktop.Display()}});
    std::string main;
    ASSERT_TRUE(WaitUntil([&] { return !Running() || !(main = manager.MainWindow()).empty(); }, 90)) << Said();
    ASSERT_FALSE(main.empty()) << Said();
    // Asked again until it ends: the first request may come before the window takes any.
    int status = -1;
    WaitUntil(
        [&] {
            desktop.AskToClose(main);
            status = Ended(0);
            return status != -1;
        },
        60);
    EXPECT_EQ(status, 1) << Said();
    EXPECT_NE(Said().find("Sorvel cannot start on the platform \"xcb\": the program was told to end before the "
                          "display server showed its windows"),
              std::string::npos)
        << Said();
    EXPECT_EQ(Shell("find '" + folder_ + "/config' -name '*.xml'"), "") << "the settings were written";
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
