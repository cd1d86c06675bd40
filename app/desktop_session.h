// The program on a virtual X desktop, as the desktop tests drive it: an X server (Xvfb) with a
// window manager or bare, the windows the window manager shows with the frames it draws, and a
// fixture that starts the program there with settings of its own, waits for its windows to settle,
// types into it and quits it. Only a real window manager shows what frames add to or take from a
// window's place.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/free_display.h"
#include "platform/temp_folder.h"

namespace desktop_session {

using Clock = std::chrono::steady_clock;

// The program's windows as they are made at a start, by title.
const char* const kMainTitle = "Sorvel";
const std::vector<std::string> kCloseOnlyTitles = {"ナビゲーター", "レイヤー", "レイヤー情報", "カラー",
                                                   "パレット", "ブラシ", "ブラシコントロール"};
const std::vector<std::string> kNoButtonTitles = {"ツール", "スナップ: off", "ツールオプション"};
const char* const kSnapTitle = "スナップ: off";
const char* const kOptionsTitle = "ツールオプション";

inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env) {
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Nothing it starts outlives a test that ends on its way, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        for (const auto& [name, value] : env) {
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The tools' own messages would only clutter the test's output.
        if (args[0] != SORVEL_PROGRAM) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

inline void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Waits until ready() holds, looking every so many milliseconds, at most the time given; answers
// whether it did.
template <class F>
bool WaitUntilEvery(F ready, int seconds, int everyMs) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
    }
    return ready();
}

// Waits until ready() holds, at most the time given; answers whether it did.
template <class F>
bool WaitUntil(F ready, int seconds) {
    return WaitUntilEvery(ready, seconds, 100);
}

// A busy machine for the life of the object: the test and what it starts from now on (the X server,
// the window manager, the program) run on one processor, and busy loops run there beside them, so
// that the window manager and the program each wait for the processor at moments of their own, as
// on a machine that other work loads. One processor of the test's, so that the rest of the machine
// is left to the tests that run beside it.
class TLoad {
public:
    explicit TLoad(int loops = 1) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        saved_ = allowed;
        int last = -1;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &allowed)) last = c;
        if (last < 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(last, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) return;
        pinned_ = true;
        const pid_t test = getpid();
        for (int i = 0; i < loops; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // A loop outlives no test that ends without stopping it.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != test) _exit(0);
                volatile unsigned long n = 0;
                for (;;) n = n + 1;
            }
            if (pid > 0) loops_.push_back(pid);
        }
    }
    ~TLoad() { End(); }
    // The loops stop, and what the test starts from now on runs on all its processors again (what it
    // started before stays on the one).
    void End() {
        for (pid_t& pid : loops_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        loops_.clear();
        if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
        pinned_ = false;
    }
    TLoad(const TLoad&) = delete;
    TLoad& operator=(const TLoad&) = delete;

private:
    cpu_set_t saved_;
    bool pinned_ = false;
    std::vector<pid_t> loops_;
};

struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TRect&) const = default;
    bool Meets(const TRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool SideBySide(const TRect& o) const { return x < o.x + o.w && o.x < x + w; }
};

inline std::ostream& operator<<(std::ostream& s, const TRect& r) {
    return s << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}

// A managed window as the window manager shows it.
struct TWindow {
    std::string id;
    std::string title;
    TRect frame;  // the outer rectangle, the window manager's frame included
    int titleHeight = 0;  // of the window manager's title bar; 0 when it draws none
    TRect client;  // the window's own rectangle, inside the frame
};

// The window managers the program is tried under: openbox, and others that frame and place windows in
// ways of their own (icewm puts a window it frames lower than asked by part of its title bar, mutter
// frames the main window only after a while and maximises a window that fills the screen, fluxbox
// and xfwm4 frame a window some time after it is mapped).
enum class TManager { Openbox, Icewm, Mutter, Fluxbox, Xfwm4, None };

// A virtual X server on one of the displays :70 to :79, or past them the first that no one holds,
// with a window manager, or bare, for the life of the object. Test runs side by side take different
// displays: the server that holds a display's lock file holds the display.
class TDesktop {
public:
    TDesktop(int width, int height, TManager manager = TManager::Openbox) {
        // SORVEL_TEST_DISPLAYS (first-last) keeps the runs on a machine that others share apart.
        int first = 70, last = 79;
        if (const char* range = getenv("SORVEL_TEST_DISPLAYS")) sscanf(range, "%d-%d", &first, &last);
        // Held displays are passed over; a server that cannot start is tried on a few displays only.
        for (int n = first, tries = 0; n <= last + 1000 && display_.empty() && tries < 10; ++n) {
            if (free_display::DisplayHeld(n)) continue;
            ++tries;
            const std::string name = ":" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            server_ = Spawn({"Xvfb", name, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                             "-nolisten", "tcp", "-noreset"},
                            {});
            // Ours once the lock names this server; a server that finds the display taken ends. The
            // server stays up as its last client leaves: one that reset then would refuse the
            // window manager connecting at that moment.
            bool ended = false;
            const bool ours = WaitUntil(
                [&] {
                    if (waitpid(server_, nullptr, WNOHANG) == server_) ended = true;
                    if (ended) return true;
                    std::ifstream in(lock);
                    long pid = 0;
                    return in >> pid && pid == server_;
                },
                20) && !ended;
            if (ours) {
                display_ = name;
            } else {
                if (!ended) Stop(server_);
                server_ = -1;
            }
        }
        if (display_.empty()) return;
        // The socket comes a moment before the server answers.
        if (!WaitUntil(
                [&] {
                    x_ = xcb_connect(display_.c_str(), nullptr);
                    if (xcb_connection_has_error(x_) == 0) return true;
                    xcb_disconnect(x_);
                    x_ = nullptr;
                    return false;
                },
                20))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        bare_ = manager == TManager::None;
        if (bare_) return;
        // A window manager that could not start is started again.
        for (int attempt = 0; attempt < 3 && !managed_; ++attempt) {
            switch (manager) {
                case TManager::Openbox:
                    wm_ = Spawn({"openbox"}, {{"DISPLAY", display_}});
                    break;
                case TManager::Icewm:
                    wm_ = Spawn({"icewm"}, {{"DISPLAY", display_}});
                    break;
                case TManager::Mutter:
                    // As the window manager of an X session, without a message bus to join: the one
                    // of the session it runs in (if any) is not its own.
                    wm_ = Spawn(
                        {"mutter", "--x11", "--replace"},
                        {{"DISPLAY", display_}, {"DBUS_SESSION_BUS_ADDRESS", "unix:abstract=sorvel-no-bus"}});
                    break;
                case TManager::Fluxbox:
                    // Its settings go to a folder of the desktop's own, not the user's, where a double
                    // click on a title bar maximises the window, as under the others.
                    FluxboxKeys();
                    wm_ = Spawn({"fluxbox"}, {{"DISPLAY", display_}, {"HOME", Home()}});
                    break;
                case TManager::Xfwm4: {
                    // Its defaults, no compositing. It reads its settings through the settings
                    // service of a session message bus, and ends at once without one: a bus of the
                    // desktop's own, which the settings service it starts leaves as the bus ends.
                    const std::string socket = Home() + "/bus";
                    // A bus address writes the characters of its own syntax (the display's colon) escaped.
                    std::string bus = "unix:path=";
                    for (const char c : socket) bus += c == ':' ? std::string("%3a") : std::string(1, c);
                    if (bus_ <= 0) {
                        bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, {});
                        WaitUntil([&] { return access(socket.c_str(), F_OK) == 0; }, 20);
                    }
                    wm_ = Spawn({"xfwm4", "--replace", "--compositor=off"},
                                {{"DISPLAY", display_}, {"HOME", Home()}, {"DBUS_SESSION_BUS_ADDRESS", bus},
                                 {"NO_AT_BRIDGE", "1"}});
                    break;
                }
                case TManager::None:  // returned above
                    return;
            }
            bool ended = false;
            managed_ = WaitUntil(
                           [&] {
                               if (waitpid(wm_, nullptr, WNOHANG) == wm_) ended = true;
                               return ended || !Cardinals(root_, "_NET_SUPPORTING_WM_CHECK").empty();
                           },
                           30) &&
                       !ended;
            if (ended) wm_ = -1;
            else if (!managed_) Stop(wm_);
        }
    }
    ~TDesktop() {
        Stop(wm_);
        Stop(bus_);
        if (x_) xcb_disconnect(x_);
        Stop(server_);
        if (!home_.empty()) Shell("rm -rf '" + home_ + "'");
    }
    bool Ready() const { return managed_ || bare_; }
    const std::string& Display() const { return display_; }

    // Runs an X tool on this display; a tool that waits for something that does not come is stopped.
    std::string X(const std::string& command) const {
        return Shell("DISPLAY=" + display_ + " LC_ALL=C.UTF-8 timeout 20 " + command + " 2>/dev/null");
    }

    // The program's windows that the window manager shows now, by window id: the windows it manages
    // (whether it puts them into frame windows of its own or not) in their normal state, each with
    // the frame the window manager says it draws around it.
    std::map<std::string, TWindow> Windows() const {
        std::map<std::string, TWindow> out;
        for (const uint32_t window : Cardinals(root_, "_NET_CLIENT_LIST")) {
            const std::string wmClass = Text(window, "WM_CLASS");
            const std::vector<uint32_t> state = Cardinals(window, "WM_STATE");
            if (wmClass.compare(0, 7, std::string("sorvel\0", 7)) != 0 || state.empty() || state[0] != 1)
                continue;
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
            xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
                x_, xcb_translate_coordinates(x_, window, root_, 0, 0), nullptr);
            if (g && at) {
                // Left, right, top, bottom.
                std::vector<uint32_t> e = Cardinals(window, "_NET_FRAME_EXTENTS");
                e.resize(4, 0);
                TWindow w;
                char id[32];
                snprintf(id, sizeof id, "0x%x", window);
                w.id = id;
                w.title = Text(window, "_NET_WM_NAME");
                w.frame = {at->dst_x - int(e[0]), at->dst_y - int(e[2]), g->width + int(e[0] + e[1]),
                           g->height + int(e[2] + e[3])};
                w.titleHeight = int(e[2]);
                w.client = {at->dst_x, at->dst_y, g->width, g->height};
                out[id] = w;
            }
            free(g);
            free(at);
        }
        return out;
    }

    // Pings the client of a window (_NET_WM_PING, which the toolkit answers as it takes it): once the
    // answer has come, the client has taken every event sent to it before, the window manager's
    // frames and moves among them. Answers whether it came within the seconds given. Once a ping
    // goes unanswered (a window manager that keeps the answers from the root's other watchers), no
    // more are sent: each would only wait its time out.
    bool Ping(const std::string& id, int seconds) const {
        const uint32_t window = uint32_t(strtoul(id.c_str(), nullptr, 16));
        if (!x_ || !window || pingUnanswered_) return false;
        if (!pinging_) {
            // The answers go to the root window, for those that watch what happens under it.
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
            pinging_ = true;
        }
        const xcb_atom_t protocols = Atom("WM_PROTOCOLS"), ping = Atom("_NET_WM_PING");
        const uint32_t stamp = ++pings_;
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(x_);
        bool answered = false;
        WaitUntil(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
                    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && m->type == protocols &&
                        m->data.data32[0] == ping && m->data.data32[1] == stamp)
                        answered = true;
                    free(event);
                }
                return answered;
            },
            seconds);
        if (!answered) pingUnanswered_ = true;
        return answered;
    }

    // Whether the window manager shows a window maximised.
    bool Maximised(const std::string& id) const {
        return X("xprop -id " + id + " _NET_WM_STATE").find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos;
    }

    // What the window manager lets the user do with a window.
    std::set<std::string> Actions(const std::string& id) const {
        std::set<std::string> out;
        const std::string line = X("xprop -id " + id + " _NET_WM_ALLOWED_ACTIONS");
        std::istringstream atoms(line.substr(line.find('=') + 1));
        for (std::string a; std::getline(atoms, a, ',');) {
            a.erase(0, a.find_first_not_of(' '));
            a.erase(a.find_last_not_of(" \n") + 1);
            out.insert(a);
        }
        return out;
    }

    // Whether the server runs without a window manager.
    bool Bare() const { return bare_; }

    // The screen, and the part of it that the window manager leaves to windows (_NET_WORKAREA of the
    // first desktop; all of the screen where it sets none).
    TRect Screen() const {
        if (!x_) return {};
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        return {0, 0, int(s->width_in_pixels), int(s->height_in_pixels)};
    }
    TRect WorkArea() const {
        const std::vector<uint32_t> area = Cardinals(root_, "_NET_WORKAREA");
        if (area.size() < 4) return Screen();
        return {int(area[0]), int(area[1]), int(area[2]), int(area[3])};
    }

    // The program's windows on the screen, by window id, with or without a window manager: those the
    // window manager shows (Windows), and on a bare server the program's mapped top-level windows
    // other than menus and tips (those take no part in the window manager's work).
    std::map<std::string, TWindow> ShownWindows() const {
        if (!bare_) return Windows();
        std::map<std::string, TWindow> out;
        if (!x_) return out;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, root_), nullptr);
        if (!tree) return out;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const uint32_t window = children[i];
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, window), nullptr);
            const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect;
            free(a);
            if (!shown || Text(window, "WM_CLASS").compare(0, 7, std::string("sorvel\0", 7)) != 0) continue;
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr);
            if (!g) continue;
            TWindow w;
            char id[32];
            snprintf(id, sizeof id, "0x%x", window);
            w.id = id;
            w.title = Text(window, "_NET_WM_NAME");
            w.frame = {g->x, g->y, g->width, g->height};
            out[id] = w;
            free(g);
        }
        free(tree);
        return out;
    }

    // How many menus and tips of the program are shown (its top-level windows that the window
    // manager leaves alone).
    int MenusShown() const {
        int out = 0;
        if (!x_) return out;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, root_), nullptr);
        if (!tree) return out;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, children[i]), nullptr);
            const bool shown = a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
            if (shown && Text(children[i], "WM_CLASS").compare(0, 7, std::string("sorvel\0", 7)) == 0) ++out;
        }
        free(tree);
        return out;
    }

    // Asks a window to close as the close box of its frame does (WM_DELETE_WINDOW).
    void AskToClose(const std::string& id) const {
        if (!x_) return;
        xcb_client_message_event_t e = {};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = uint32_t(std::stoul(id, nullptr, 16));
        e.type = Atom("WM_PROTOCOLS");
        e.data.data32[0] = Atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(x_);
    }

private:
    // A home folder for a window manager that writes its settings there, made once.
    const std::string& Home() {
        if (home_.empty()) {
            home_ = platform::GetPrivateTempFolder() + "wm_home_" + std::to_string(getpid()) + display_;
            Shell("mkdir -p '" + home_ + "'");
        }
        return home_;
    }
    // Fluxbox's key and mouse bindings as the system gives them, but for the double click on a title
    // bar, which shades the window there.
    void FluxboxKeys() {
        Shell("mkdir -p '" + Home() + "/.fluxbox' && sed 's/^OnTitlebar Double Mouse1 .*/OnTitlebar Double Mouse1 :Maximize/' "
              "/etc/X11/fluxbox/keys > '" + Home() + "/.fluxbox/keys'");
    }
    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return atom;
    }
    // A property's value: its bytes, and its 32-bit items.
    std::string Bytes(uint32_t window, const char* name, int* format) const {
        std::string out;
        *format = 0;
        if (!x_) return out;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        if (r) {
            *format = r->format;
            // The length is in bytes.
            out.assign(static_cast<const char*>(xcb_get_property_value(r)),
                       size_t(std::max(0, xcb_get_property_value_length(r))));
        }
        free(r);
        return out;
    }
    std::string Text(uint32_t window, const char* name) const {
        int format = 0;
        return Bytes(window, name, &format);
    }
    std::vector<uint32_t> Cardinals(uint32_t window, const char* name) const {
        int format = 0;
        const std::string bytes = Bytes(window, name, &format);
        std::vector<uint32_t> out;
        if (format != 32 || bytes.empty()) return out;
        out.resize(bytes.size() / 4);
        memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }

    std::string display_;
    std::string home_;
    pid_t server_ = -1, wm_ = -1, bus_ = -1;
    xcb_connection_t* x_ = nullptr;
    uint32_t root_ = 0;
    bool managed_ = false;
    bool bare_ = false;  // a server that answers, without a window manager
    mutable bool pinging_ = false;
    mutable uint32_t pings_ = 0;
    mutable bool pingUnanswered_ = false;
};

// A second program on the same processor, on a desktop of its own, opening and closing a dialog over
// and over for the life of the object: the window system and the window managers' answers then come
// at moments busy loops alone do not give them.
class TBusyProgram {
public:
    explicit TBusyProgram(const std::string& folder) : desktop_(800, 600, TManager::None) {
        if (!desktop_.Ready()) return;
        Shell("mkdir -p '" + folder + "/config' '" + folder + "/runtime' && chmod 700 '" + folder + "/runtime'");
        program_ = Spawn({SORVEL_PROGRAM}, {{"DISPLAY", desktop_.Display()},
                                            {"XDG_CONFIG_HOME", folder + "/config"},
                                            {"XDG_RUNTIME_DIR", folder + "/runtime"},
                                            {"ASAN_OPTIONS", "detect_leaks=0"},
                                            {"QT_QPA_PLATFORM", ""},
                                            {"WAYLAND_DISPLAY", ""}});
        driver_ = std::thread([this] {
            while (!stop_) {
                const std::string main = desktop_.X("xdotool search --limit 1 --name '^Sorvel$'");
                if (main.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    continue;
                }
                // File > New, then closed: the dialog comes, is laid out and goes.
                desktop_.X("xdotool windowfocus --sync " + main.substr(0, main.find('\n')) +
                           " key ctrl+n sleep 0.3 key Escape sleep 0.1");
            }
        });
    }
    ~TBusyProgram() {
        stop_ = true;
        if (driver_.joinable()) driver_.join();
        Stop(program_);
    }
    bool Ready() const { return desktop_.Ready() && program_ > 0; }

private:
    TDesktop desktop_;
    pid_t program_ = -1;
    std::atomic<bool> stop_{false};
    std::thread driver_;
};

inline std::map<std::string, TWindow> ByTitle(const std::map<std::string, TWindow>& windows) {
    std::map<std::string, TWindow> out;
    for (const auto& [id, w] : windows) out[w.title] = w;
    return out;
}

// Whether a window of that title is shown; the layer information window names the kind of layer
// it shows after its title once a document is open ("レイヤー情報/ Bitmap").
inline bool Shows(const std::map<std::string, TWindow>& byTitle, const std::string& title) {
    for (const auto& [shown, w] : byTitle)
        if (shown == title || shown.rfind(title + "/", 0) == 0) return true;
    return false;
}

inline std::vector<std::string> ToolTitles() {
    std::vector<std::string> all = kCloseOnlyTitles;
    all.insert(all.end(), kNoButtonTitles.begin(), kNoButtonTitles.end());
    return all;
}

class DesktopSession : public testing::Test {
protected:
    void SetUp() override {
        folder_ = platform::GetPrivateTempFolder() + "desktop_" + std::to_string(getpid());
        Shell("rm -rf '" + folder_ + "' && mkdir -p '" + folder_ + "/config' '" + folder_ + "/runtime' && chmod 700 '" +
            folder_ + "/runtime'");
        // The caches the system's font and message-bus libraries keep for the life of a process are
        // no leaks of the program's (the sanitizer build checks them as it ends).
        std::ofstream(folder_ + "/leaks") << "leak:libfontconfig\nleak:libfreetype\nleak:libdbus-1\n";
    }
    void TearDown() override {
        Stop(program_);
        Shell("rm -rf '" + folder_ + "'");
    }

    // Starts the program (with the arguments given) and waits until its main window and tool windows
    // are shown and have kept their places for a while (the window manager frames them, and the
    // first start lays them out again once the frames have come). Answers the windows by title.
    std::map<std::string, TWindow> Start(const TDesktop& desktop, const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> command = {SORVEL_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        program_ = Spawn(command, Environment(desktop));
        std::map<std::string, TWindow> windows;
        bool ended = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (waitpid(program_, nullptr, WNOHANG) == program_) ended = true;
                if (ended) return true;
                windows = ByTitle(desktop.Windows());
                if (!windows.count(kMainTitle)) return false;
                for (const std::string& t : ToolTitles())
                    if (!Shows(windows, t)) return false;
                return true;
            },
            90) && !ended)
            << "the program's windows did not all come";
        if (ended) program_ = -1;
        mainId_.clear();
        for (const auto& [id, w] : desktop.Windows())
            if (w.title == kMainTitle) mainId_ = id;
        return Settled(desktop);
    }
    // What the program runs with: the desktop's display, the test's own settings and runtime folders.
    std::vector<std::pair<std::string, std::string>> Environment(const TDesktop& desktop) const {
        return {{"DISPLAY", desktop.Display()},
                {"XDG_CONFIG_HOME", folder_ + "/config"},
                {"XDG_RUNTIME_DIR", folder_ + "/runtime"},
                {"LSAN_OPTIONS", "suppressions=" + folder_ + "/leaks"},
                {"QT_QPA_PLATFORM", ""},
                {"WAYLAND_DISPLAY", ""}};
    }
    // The windows once they have stood still for about a second.
    std::map<std::string, TWindow> Settled(const TDesktop& desktop) {
        auto Frames = [](const std::map<std::string, TWindow>& windows) {
            std::map<std::string, TRect> out;
            for (const auto& [title, w] : windows) out[title] = w.frame;
            return out;
        };
        std::map<std::string, TWindow> last = ByTitle(desktop.Windows());
        int still = 0;
        WaitUntil(
            [&] {
                // Each look after the program has caught up with what came before it: a busy machine
                // may keep it from the window manager's frames for seconds, while its windows stand
                // still where they were put before.
                if (!mainId_.empty()) desktop.Ping(mainId_, 5);
                std::map<std::string, TWindow> now = ByTitle(desktop.Windows());
                still = Frames(now) == Frames(last) ? still + 1 : 0;
                last = now;
                return still >= 6;
            },
            60);
        return last;
    }
    void Keys(const TDesktop& desktop, const std::string& keys) {
        desktop.X("xdotool windowactivate --sync " + mainId_ + " key --clearmodifiers " + keys);
    }
    // Ctrl+Q, and the program ends.
    void Quit(const TDesktop& desktop) {
        Keys(desktop, "ctrl+q");
        int status = -1;
        const bool ended = WaitUntil(
            [&] {
                if (waitpid(program_, &status, WNOHANG) != program_) return false;
                program_ = -1;
                return true;
            },
            60);
        ASSERT_TRUE(ended) << "Ctrl+Q did not end the program";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Waits for a window of the program that was not there before, by title; its id, or empty.
    std::string WaitForNewWindow(const TDesktop& desktop, const std::map<std::string, TWindow>& before,
                                 const std::string& title) {
        std::string found;
        WaitUntil(
            [&] {
                for (const auto& [id, w] : desktop.Windows())
                    if (!before.count(id) && w.title == title) found = id;
                return !found.empty();
            },
            30);
        return found;
    }
    // Window > reset positions, answered OK.
    void ResetPositions(const TDesktop& desktop) {
        const auto before = desktop.Windows();
        Keys(desktop, "alt+w");
        // The menu is open once a window of the program stands that the window manager does not manage.
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::string shown = desktop.X("xdotool search --onlyvisible --classname sorvel");
                std::istringstream ids(shown);
                for (std::string line; std::getline(ids, line);) {
                    if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos) continue;
                    char hex[32];
                    snprintf(hex, sizeof hex, "0x%lx", std::stoul(line));
                    if (!before.count(hex) && desktop.X("xprop -id " + std::string(hex) + " _NET_WM_WINDOW_TYPE")
                                                      .find("MENU") != std::string::npos)
                        return true;
                }
                return false;
            },
            30))
            << "the Window menu did not open";
        desktop.X("xdotool key i");
        const std::string question = WaitForNewWindow(desktop, before, kMainTitle);
        ASSERT_FALSE(question.empty()) << "no question before the reset";
        // A question has the close button alone.
        const std::set<std::string> actions = desktop.Actions(question);
        EXPECT_TRUE(actions.count("_NET_WM_ACTION_CLOSE"));
        EXPECT_FALSE(actions.count("_NET_WM_ACTION_MINIMIZE"));
        desktop.X("xdotool windowactivate --sync " + question + " key Return");
        EXPECT_TRUE(WaitUntil([&] { return !desktop.Windows().count(question); }, 30));
    }

    // Every tool window lies inside the screen, and none stands over another's title bar.
    static void ExpectOnScreenAndApart(const std::map<std::string, TWindow>& windows, int width, int height) {
        for (const std::string& t : ToolTitles()) {
            if (!windows.count(t)) {
                ADD_FAILURE() << t << " is not shown";
                continue;
            }
            const TRect& r = windows.at(t).frame;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height)
                << t << " at " << r << " is not inside the " << width << "x" << height << " screen";
            for (const std::string& other : ToolTitles()) {
                if (other == t || !windows.count(other)) continue;
                const TWindow& o = windows.at(other);
                // A window without the window manager's title bar draws its caption itself, at its top.
                const TRect titleBar = {o.frame.x, o.frame.y, o.frame.w, o.titleHeight > 0 ? o.titleHeight : 20};
                EXPECT_FALSE(r.Meets(titleBar)) << t << " at " << r << " covers the title of " << other << " at "
                                                << o.frame;
            }
        }
    }

    // Every window stands where it stood before, to the pixel.
    static void ExpectSamePlaces(const TDesktop& desktop, const std::map<std::string, TWindow>& before,
                                 const std::map<std::string, TWindow>& now, const std::string& when) {
        for (const auto& [title, w] : before) {
            const TRect frame = now.count(title) ? now.at(title).frame : TRect{};
            // What the window asked of the window manager, to tell a wrong place from a wrong frame.
            EXPECT_EQ(frame, w.frame)
                << title << ", " << when << "\n"
                << (now.count(title)
                        ? desktop.X("xprop -id " + now.at(title).id + " WM_NORMAL_HINTS _NET_FRAME_EXTENTS")
                        : std::string());
        }
    }

    // Starts the program six times with the settings each start leaves, quitting it with Ctrl+Q
    // after each: every window comes back where the last start left it. The main window comes up
    // in its normal state until the user maximises it, at the fourth start (with a double click on
    // its title bar), and maximised after that. The windows without buttons stay on the desktop
    // when asked to minimise.
    // Each start's windows, as they came, go to check as well (the first start is start 1).
    using TStartCheck = std::function<void(const std::map<std::string, TWindow>& windows, int start)>;
    void SixStarts(const TDesktop& desktop, const std::string& manager, const TStartCheck& check = {}) {
        std::map<std::string, TWindow> left = Start(desktop);
        if (check) check(left, 1);
        // The window manager frames the close-only windows with a title bar, by which they are
        // moved, and offers no way to minimise them.
        for (const std::string& t : kCloseOnlyTitles) {
            EXPECT_GT(left[t].titleHeight, 0) << t << " has no title bar under " << manager;
            EXPECT_FALSE(desktop.Actions(left[t].id).count("_NET_WM_ACTION_MINIMIZE")) << t;
        }
        MinimiseTheWindowsWithoutButtons(desktop, left);
        Quit(desktop);
        for (int start = 2; start <= 6 && !HasFailure(); ++start) {
            const std::map<std::string, TWindow> again = Start(desktop);
            ExpectSamePlaces(desktop, left, again, manager + ", start " + std::to_string(start));
            EXPECT_EQ(desktop.Maximised(mainId_), start > 4) << manager << ", start " << start;
            if (check) check(again, start);
            left = again;
            if (start == 4) {
                ASSERT_TRUE(DoubleClickToMaximise(desktop, left[kMainTitle]))
                    << "a double click on the title bar did not maximise the main window\n"
                    << desktop.X("xprop -id " + mainId_ + " _NET_WM_STATE _NET_FRAME_EXTENTS");
                left = Settled(desktop);
            }
            Quit(desktop);
        }
    }

    // A double click on the middle of the main window's title bar, as a user gives it. The window
    // manager takes two clicks as one double click only when they come close enough in time: on a
    // busy machine the second may come too late (the clicking tool was not given the processor in
    // time), and the user clicks again, as a person would. A window already maximised is not
    // clicked again, which would put it back.
    bool DoubleClickToMaximise(const TDesktop& desktop, const TWindow& main) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (desktop.Maximised(mainId_)) return true;
            desktop.X("xdotool mousemove " + std::to_string(main.frame.x + main.frame.w / 2) + " " +
                      std::to_string(main.frame.y + main.titleHeight / 2) + " click --repeat 2 --delay 80 1");
            if (WaitUntil([&] { return desktop.Maximised(mainId_); }, 10)) return true;
        }
        return false;
    }

    // A minimise request for each window without buttons (as a key of the window manager or its
    // task bar would make it): they stay on the desktop, or come back at once. Then the main window
    // goes to the task bar and comes back: every window comes back with it, where it stood.
    void MinimiseTheWindowsWithoutButtons(const TDesktop& desktop,
                                          const std::map<std::string, TWindow>& shown) {
        const auto allShown = [&] {
            const std::map<std::string, TWindow> now = ByTitle(desktop.Windows());
            for (const auto& [title, w] : shown)
                if (!now.count(title)) return false;
            return true;
        };
        // The window manager takes the requests in order: once it has made the main window active
        // again, it has taken the minimise requests sent while another window was.
        desktop.X("xdotool windowactivate --sync " + shown.at("カラー").id);
        for (const std::string& t : kNoButtonTitles) desktop.X("xdotool windowminimize " + shown.at(t).id);
        desktop.X("xdotool windowactivate --sync " + mainId_);
        EXPECT_TRUE(WaitUntil(allShown, 10)) << "a window without buttons stayed minimised";
        desktop.X("xdotool windowminimize " + mainId_);
        ASSERT_TRUE(WaitUntil([&] { return !desktop.Windows().count(mainId_); }, 30))
            << "the main window was not minimised";
        desktop.X("xdotool windowactivate --sync " + mainId_);
        EXPECT_TRUE(WaitUntil(allShown, 10)) << "a window did not come back with the main window";
        ExpectSamePlaces(desktop, shown, Settled(desktop), "after the minimise requests");
    }

    // Drags a window by its caption so that its outer rectangle's corner ends at x, y.
    void Drag(const TDesktop& desktop, const TWindow& window, int x, int y) {
        // Into the caption, which the window draws itself at its top.
        const int grabX = 30, grabY = 8;
        desktop.X("xdotool mousemove " + std::to_string(window.frame.x + grabX) + " " +
                  std::to_string(window.frame.y + grabY) + " mousedown 1");
        // The window manager moves the window once it has taken the drag over: the pointer goes on
        // moving until the window follows it.
        int step = 0;
        const bool moved = WaitUntil(
            [&] {
                const int jiggle = ++step % 2;
                desktop.X("xdotool mousemove " + std::to_string(x + grabX + jiggle) + " " +
                          std::to_string(y + grabY));
                const auto now = desktop.Windows();
                return now.count(window.id) && now.at(window.id).frame.y == y;
            },
            30);
        desktop.X("xdotool mousemove " + std::to_string(x + grabX) + " " + std::to_string(y + grabY) +
                  " mouseup 1");
        ASSERT_TRUE(moved) << window.title << " did not follow the pointer";
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto now = desktop.Windows();
                return now.count(window.id) && now.at(window.id).frame.x == x &&
                       now.at(window.id).frame.y == y;
            },
            30));
    }

    // Picks a tool with its key, held until the tool options show the tool (the keys of the tools are
    // read while they are down).
    void ChooseTool(const TDesktop& desktop, const std::string& key) {
        const int height = ByTitle(desktop.Windows())[kOptionsTitle].frame.h;
        desktop.X("xdotool windowactivate --sync " + mainId_ + " keydown " + key);
        const bool chosen =
            WaitUntil([&] { return ByTitle(desktop.Windows())[kOptionsTitle].frame.h != height; }, 30);
        desktop.X("xdotool keyup " + key);
        ASSERT_TRUE(chosen) << "the tool options did not change with the key " << key;
    }

    // The windows standing directly under another (the top at the other's bottom with the gap the
    // layout leaves, the columns overlapping), as pairs of titles.
    static std::set<std::pair<std::string, std::string>> Stacks(
        const std::map<std::string, TWindow>& windows) {
        std::set<std::pair<std::string, std::string>> out;
        for (const std::string& upper : ToolTitles())
            for (const std::string& lower : ToolTitles()) {
                if (upper == lower || !windows.count(upper) || !windows.count(lower)) continue;
                const TRect& u = windows.at(upper).frame;
                const TRect& l = windows.at(lower).frame;
                if (u.SideBySide(l) && l.y == u.y + u.h + 2) out.insert({upper, lower});
            }
        return out;
    }

    std::string folder_;
    std::string mainId_;
    pid_t program_ = -1;
};

}  // namespace desktop_session
