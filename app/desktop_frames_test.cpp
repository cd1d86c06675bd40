// The program on an X desktop whose window manager draws frames (a virtual X server with openbox,
// icewm or mutter), started, used and quit as a user does, with the keyboard and the mouse: the
// windows come back at each start exactly where they were left, under each of the three window
// managers, which frame and place a window each in their own way; a stack of tool windows comes back
// as it was left whatever the tool options show at the start; Window > reset positions keeps every
// tool window on the screen and clear of the others' title bars on a large and on a small screen;
// the titles are the windows' own captions; no frame has buttons its window does not have, and a
// window without buttons stays on the desktop when the window manager is asked to minimise it. Only
// a real window manager shows these: the frames it adds are what placements used to lose or gain at
// each start.
// A document named on the command line opens as the program starts, on a desktop without a window
// manager too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/native/png_write.h"
#include "image/image32.h"
#include "platform/temp_folder.h"

// A namespace of its own: the tests of the folder are compiled together.
namespace desktop_frames_test {

using Clock = std::chrono::steady_clock;

// The program's windows as they are made at a start, by title.
const char* const kMainTitle = "Sorvel";
const std::vector<std::string> kCloseOnlyTitles = {"ナビゲーター", "レイヤー", "レイヤー情報", "カラー",
                                                   "パレット", "ブラシ", "ブラシコントロール"};
const std::vector<std::string> kNoButtonTitles = {"ツール", "スナップ: off", "ツールオプション"};
const char* const kSnapTitle = "スナップ: off";
const char* const kOptionsTitle = "ツールオプション";

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env) {
    const pid_t pid = fork();
    if (pid == 0) {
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

void Stop(pid_t& pid) {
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

// Waits until ready() holds, at most the time given; answers whether it did.
template <class F>
bool WaitUntil(F ready, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ready();
}

struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TRect&) const = default;
    bool Meets(const TRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool SideBySide(const TRect& o) const { return x < o.x + o.w && o.x < x + w; }
};

std::ostream& operator<<(std::ostream& s, const TRect& r) {
    return s << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
}

// A managed window as the window manager shows it.
struct TWindow {
    std::string id;
    std::string title;
    TRect frame;  // the outer rectangle, the window manager's frame included
    int titleHeight = 0;  // of the window manager's title bar; 0 when it draws none
};

// The window managers the program is tried under: openbox, and two that frame and place windows in
// ways of their own (icewm puts a window it frames lower than asked by part of its title bar, mutter
// frames the main window only after a while and maximises a window that fills the screen).
enum class TManager { Openbox, Icewm, Mutter, None };

// A virtual X server on one of the displays :70 to :79 (:77 stays free: a start test expects no
// server there) with a window manager, or bare, for the life of the object. Test runs side by side take
// different displays: the server that holds a display's lock file holds the display.
class TDesktop {
public:
    TDesktop(int width, int height, TManager manager = TManager::Openbox) {
        // SORVEL_TEST_DISPLAYS (first-last) keeps the runs on a machine that others share apart.
        int first = 70, last = 79;
        if (const char* range = getenv("SORVEL_TEST_DISPLAYS")) sscanf(range, "%d-%d", &first, &last);
        for (int n = first; n <= last && display_.empty(); ++n) {
            if (n == 77) continue;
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
        if (x_) xcb_disconnect(x_);
        Stop(server_);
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
                out[id] = w;
            }
            free(g);
            free(at);
        }
        return out;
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

private:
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
    pid_t server_ = -1, wm_ = -1;
    xcb_connection_t* x_ = nullptr;
    uint32_t root_ = 0;
    bool managed_ = false;
    bool bare_ = false;  // a server that answers, without a window manager
};

std::map<std::string, TWindow> ByTitle(const std::map<std::string, TWindow>& windows) {
    std::map<std::string, TWindow> out;
    for (const auto& [id, w] : windows) out[w.title] = w;
    return out;
}

std::vector<std::string> ToolTitles() {
    std::vector<std::string> all = kCloseOnlyTitles;
    all.insert(all.end(), kNoButtonTitles.begin(), kNoButtonTitles.end());
    return all;
}

class DesktopFrames : public testing::Test {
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

    // Starts the program and waits until its main window and tool windows are shown and have kept
    // their places for a while (the window manager frames them, and the first start lays them out
    // again once the frames have come). Answers the windows by title.
    std::map<std::string, TWindow> Start(const TDesktop& desktop) {
        program_ = Spawn({SORVEL_PROGRAM}, Environment(desktop));
        std::map<std::string, TWindow> windows;
        bool ended = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (waitpid(program_, nullptr, WNOHANG) == program_) ended = true;
                if (ended) return true;
                windows = ByTitle(desktop.Windows());
                if (!windows.count(kMainTitle)) return false;
                for (const std::string& t : ToolTitles())
                    if (!windows.count(t)) return false;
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
    void SixStarts(const TDesktop& desktop, const std::string& manager) {
        std::map<std::string, TWindow> left = Start(desktop);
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
            left = again;
            if (start == 4) {
                const TWindow& main = left[kMainTitle];
                desktop.X("xdotool mousemove " + std::to_string(main.frame.x + main.frame.w / 2) + " " +
                          std::to_string(main.frame.y + main.titleHeight / 2) + " click --repeat 2 --delay 100 1");
                ASSERT_TRUE(WaitUntil([&] { return desktop.Maximised(mainId_); }, 30))
                    << "a double click on the title bar did not maximise the main window";
                left = Settled(desktop);
            }
            Quit(desktop);
        }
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

TEST_F(DesktopFrames, PlacesComeBackAtEachStartAndTheResetKeepsTheWindowsOnTheScreen) {
    {
        TDesktop desktop(1600, 1000);
        ASSERT_TRUE(desktop.Ready()) << "no X server with a window manager could be started";
        std::map<std::string, TWindow> left = Start(desktop);
        if (HasFailure()) return;

        // The titles are the captions, nothing added; the buttons are the windows' own.
        for (const auto& [title, w] : left) EXPECT_EQ(title.find(" — "), std::string::npos) << title;
        const std::set<std::string> mainActions = desktop.Actions(left[kMainTitle].id);
        EXPECT_TRUE(mainActions.count("_NET_WM_ACTION_MINIMIZE"));
        EXPECT_TRUE(mainActions.count("_NET_WM_ACTION_MAXIMIZE_VERT"));
        for (const std::string& t : kCloseOnlyTitles) {
            const std::set<std::string> actions = desktop.Actions(left[t].id);
            EXPECT_TRUE(actions.count("_NET_WM_ACTION_CLOSE")) << t;
            EXPECT_FALSE(actions.count("_NET_WM_ACTION_MINIMIZE")) << t;
            EXPECT_FALSE(actions.count("_NET_WM_ACTION_MAXIMIZE_VERT")) << t;
            EXPECT_GT(left[t].titleHeight, 0) << t;
        }
        // These have no buttons at all: the window manager draws no title bar for them, and offers
        // no way to minimise them (openbox offers to close any window; these ignore the request).
        for (const std::string& t : kNoButtonTitles) {
            EXPECT_EQ(left[t].titleHeight, 0) << t;
            EXPECT_FALSE(desktop.Actions(left[t].id).count("_NET_WM_ACTION_MINIMIZE")) << t;
        }
        MinimiseTheWindowsWithoutButtons(desktop, left);
        ExpectOnScreenAndApart(left, 1600, 1000);
        Quit(desktop);

        // Each start finds every window where the last one left it, the snap window too when the user
        // has dragged it over the tool options.
        for (int start = 2; start <= 6 && !HasFailure(); ++start) {
            const std::map<std::string, TWindow> again = Start(desktop);
            ExpectSamePlaces(desktop, left, again, "start " + std::to_string(start));
            left = again;
            if (start == 2) {
                // Over the tool options' left part, a little lower than their top.
                const TRect options = left[kOptionsTitle].frame;
                Drag(desktop, left[kSnapTitle], options.x - 100, options.y + 5);
                left = Settled(desktop);
            }
            if (start == 6) {
                ResetPositions(desktop);
                ExpectOnScreenAndApart(Settled(desktop), 1600, 1000);
                // The file dialog too has the close button alone.
                const auto before = desktop.Windows();
                Keys(desktop, "ctrl+o");
                const std::string open = WaitForNewWindow(desktop, before, "開く");
                ASSERT_FALSE(open.empty()) << "File > Open showed no dialog";
                EXPECT_FALSE(desktop.Actions(open).count("_NET_WM_ACTION_MINIMIZE"));
                desktop.X("xdotool windowactivate --sync " + open + " key Escape");
                EXPECT_TRUE(WaitUntil([&] { return !desktop.Windows().count(open); }, 30));
            }
            Quit(desktop);
        }
    }
    if (HasFailure()) return;

    // On a smaller screen, with the places and sizes saved on the large one: the reset brings every
    // tool window onto it.
    TDesktop small(1366, 768);
    ASSERT_TRUE(small.Ready());
    Start(small);
    ResetPositions(small);
    ExpectOnScreenAndApart(Settled(small), 1366, 768);
    // The hand tool has no options: the tool options grow lower, and the windows stacked under them
    // follow them up. The next start shows the brush's options again, and the stacks come back as
    // they were left, the windows under the tool options following them down.
    ChooseTool(small, "h");
    const std::map<std::string, TWindow> left = Settled(small);
    Quit(small);
    const std::map<std::string, TWindow> again = Start(small);
    EXPECT_GT(again.at(kOptionsTitle).frame.h, left.at(kOptionsTitle).frame.h);
    EXPECT_EQ(Stacks(again), Stacks(left));
    ExpectOnScreenAndApart(again, 1366, 768);
    Quit(small);

    // And a first start there lays them out on it.
    Shell("rm -rf '" + folder_ + "/config/Sorvel'");
    ExpectOnScreenAndApart(Start(small), 1366, 768);
    Quit(small);
}

// The keys a menu takes stay with the menu. With the main window in front, Alt and a menu's letter
// open the menu, and each letter of its items that is also the key of a tool (B E G H I M N O R S T
// V W) is pressed into it, held as long as a quick tap: it chooses its item, opens its submenu or is
// passed over with its disabled item, and what it opens is closed again. The tool chosen before, one
// without a key, stays chosen, with and without a document. The tool palette shows which tool is
// chosen: its icons are compared.
class DesktopMenuKeys : public DesktopFrames {
protected:
    // A letter whose item opens a window, and the key that closes that window.
    struct TOpening {
        char letter;
        const char* close;
    };
    // The letters of one menu: those whose items open no window, typed in one go, each after Alt and
    // the menu's letter; those whose items open a window, one by one; and the one that hides the tool
    // windows and shows them at its next press.
    struct TMenuLetters {
        char menu;
        const char* inARow;
        std::vector<TOpening> opening = {};
        char hidingTheToolWindows = 0;
    };
    // What stands on the screen: the program's open menus (windows outside the window manager's
    // frames) and the windows the window manager shows.
    struct TShown {
        std::set<std::string> menus;
        std::set<std::string> windows;
        bool operator==(const TShown&) const = default;
    };
    static TShown Shown(const TDesktop& desktop) {
        TShown s;
        std::istringstream out(desktop.X(
            "sh -c 'xdotool search --onlyvisible --maxdepth 1 --class sorvel; echo =; xprop -root _NET_CLIENT_LIST'"));
        std::string token;
        while (out >> token && token != "=") s.menus.insert(token);
        while (out >> token)
            if (token.compare(0, 2, "0x") == 0) s.windows.insert(token.substr(0, token.find(',')));
        return s;
    }
    // The windows shown that the program did not show at its start.
    std::set<std::string> NewWindows(const TShown& shown) const {
        std::set<std::string> out;
        for (const std::string& id : shown.windows)
            if (!startWindows_.count(id)) out.insert(id);
        return out;
    }
    // Closes the open menus and the new windows as a user does: with the key given, then Escape, the
    // window manager's close key or Return. Answers whether the screen was clear at last.
    bool CloseWhatOpened(const TDesktop& desktop, const char* first = "Escape") const {
        const char* const keys[] = {first, "Escape", "alt+F4", "Return"};
        int window = 0;
        for (int round = 0; round < 8; ++round) {
            const TShown now = Shown(desktop);
            const std::set<std::string> opened = NewWindows(now);
            if (now.menus.empty() && opened.empty()) return true;
            if (!now.menus.empty()) desktop.X("xdotool key Escape");
            else desktop.X("xdotool windowactivate --sync " + *opened.begin() + " key " + keys[window++ % 4]);
            WaitUntil([&] { return !(Shown(desktop) == now); }, 3);
        }
        return false;
    }
    // The icons of the tool palette, the chosen one drawn plain and the others dimmed (its caption
    // above them, which follows the interface language, left out).
    std::string PaletteIcons(const TDesktop& desktop) const {
        return desktop.X("import -window " + paletteId_ + " -crop 48x310+0+24 rgb:- | md5sum");
    }
    // The main window to the front (hiding the tool windows may leave the keyboard's focus nowhere),
    // Alt and the menu's letter, and the letter, held as long as a quick tap; with the two Escapes
    // that close the menu or the submenu it opened typed before the letter is let go, as a quick
    // hand does (the window that the keys reach then sees the letter still down).
    std::string InMenu(char menu, char letter, const char* escapes = " key Escape Escape") const {
        return std::string(" windowactivate --sync ") + mainId_ + " key --clearmodifiers alt+" + menu +
               " keydown --delay 80 " + letter + escapes + " keyup " + letter;
    }
    void PressEveryLetter(const TDesktop& desktop, const std::vector<TMenuLetters>& menus, const char* when) {
        for (const TMenuLetters& m : menus) {
            SCOPED_TRACE(std::string(when) + ", menu " + m.menu);
            if (*m.inARow) {
                std::string typed = "xdotool";
                for (const char* letter = m.inARow; *letter; ++letter) typed += InMenu(m.menu, *letter);
                desktop.X(typed);
                const TShown after = Shown(desktop);
                EXPECT_TRUE(after.menus.empty() && NewWindows(after).empty())
                    << "a letter of " << m.inARow << " opened something";
                ASSERT_TRUE(CloseWhatOpened(desktop));
            }
            for (const TOpening& o : m.opening) {
                desktop.X("xdotool" + InMenu(m.menu, o.letter, ""));
                EXPECT_TRUE(WaitUntil([&] { return !NewWindows(Shown(desktop)).empty(); }, 30))
                    << o.letter << " opened no window";
                ASSERT_TRUE(CloseWhatOpened(desktop, o.close)) << "what " << o.letter << " opened did not close";
            }
            if (m.hidingTheToolWindows) {
                const auto paletteShown = [&] { return Shown(desktop).windows.count(paletteId_) > 0; };
                desktop.X("xdotool" + InMenu(m.menu, m.hidingTheToolWindows));
                EXPECT_TRUE(WaitUntil([&] { return !paletteShown(); }, 30)) << "the tool windows stayed";
                // A second press right after the first is taken for a bounce of the key and ignored.
                EXPECT_TRUE(WaitUntil(
                    [&] {
                        desktop.X("xdotool" + InMenu(m.menu, m.hidingTheToolWindows));
                        return WaitUntil(paletteShown, 1);
                    },
                    30))
                    << "the tool windows did not come back";
            }
            if (PaletteIcons(desktop) != chosen_) {
                ADD_FAILURE() << "a letter reached the tools";
                ChooseTheDotBrush(desktop);
            }
        }
    }
    // The dot brush, a tool without a key, chosen on the palette; the pointer then rests on the
    // main window, away from the palette's icons.
    void ChooseTheDotBrush(const TDesktop& desktop) {
        const std::string before = PaletteIcons(desktop);
        desktop.X("xdotool mousemove --window " + paletteId_ + " 12 51 click 1 mousemove --window " + mainId_ +
                  " 300 600");
        if (chosen_.empty()) {
            ASSERT_TRUE(WaitUntil(
                [&] {
                    chosen_ = PaletteIcons(desktop);
                    return chosen_ != before;
                },
                30))
                << "the palette did not show the dot brush chosen";
        } else {
            ASSERT_TRUE(WaitUntil([&] { return PaletteIcons(desktop) == chosen_; }, 30));
        }
    }
    std::string paletteId_;
    std::string chosen_;
    std::set<std::string> startWindows_;
};

TEST_F(DesktopMenuKeys, LettersAMenuTakesLeaveTheChosenToolAsItWas) {
    TDesktop desktop(1600, 1000);
    ASSERT_TRUE(desktop.Ready()) << "no X server with a window manager could be started";
    const std::map<std::string, TWindow> windows = Start(desktop);
    if (HasFailure()) return;
    paletteId_ = windows.at("ツール").id;
    startWindows_ = Shown(desktop).windows;
    ChooseTheDotBrush(desktop);
    if (HasFatalFailure()) return;

    // Without a document most items are disabled. Of the letters whose items open a window, which
    // take the same road into the menu, three are pressed: File > New (a dialog with a text field
    // that the letter must not reach), Window > reset positions (a question) and Help > version (a
    // window with OK alone); the others would only make the test longer. The TWAIN item (File, T) is
    // left out too: it asks the scanner drivers for their devices, which takes as long as they please.
    PressEveryLetter(desktop,
                     {{'f', "bsvimw", {{'n', "Escape"}}},
                      {'e', "bvrs"},
                      {'s', "iesgrmtbn"},
                      {'t', "b"},
                      {'v', "iowmenvbrgt"},
                      {'n', "s"},
                      {'c', "eri"},
                      {'w', "nobv", {{'i', "Escape"}}, 't'},
                      {'h', "", {{'v', "Return"}}}},
                     "without a document");
    if (HasFatalFailure()) return;

    // File > New, answered with its OK: the main window then shows the page.
    const auto page = [&] { return desktop.X("import -window " + mainId_ + " -crop 300x300+100+150 rgb:- | md5sum"); };
    const std::string empty = page();
    const auto shown = desktop.Windows();
    Keys(desktop, "ctrl+n");
    const std::string dialog = WaitForNewWindow(desktop, shown, "画像の新規作成");
    ASSERT_FALSE(dialog.empty()) << "File > New showed no dialog";
    desktop.X("xdotool windowactivate --sync " + dialog + " key Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop.Windows().count(dialog) && page() != empty; }, 30))
        << "no document came";

    // With the page the letters of the items that open no window: Window > N, O, B and V show again
    // the windows they hid before. Help > E switches the language for good: it comes last.
    PressEveryLetter(desktop,
                     {{'f', "bvimw"},
                      {'e', "bv"},
                      {'s', "iesgrmtbn"},
                      {'t', "b"},
                      {'v', "iowmenvbrgt"},
                      {'n', "s"},
                      {'c', "eri"},
                      {'w', "nobv", {}, 't'},
                      {'h', "e"}},
                     "with a document");
}

// icewm and mutter frame and place a window each in their own way; the places come back all the same.
TEST_F(DesktopFrames, PlacesComeBackUnderIcewm) {
    TDesktop desktop(1600, 1000, TManager::Icewm);
    ASSERT_TRUE(desktop.Ready()) << "no X server with icewm could be started";
    SixStarts(desktop, "icewm");
}

TEST_F(DesktopFrames, PlacesComeBackUnderMutter) {
    TDesktop desktop(1600, 1000, TManager::Mutter);
    ASSERT_TRUE(desktop.Ready()) << "no X server with mutter could be started";
    SixStarts(desktop, "mutter");
}

// A document named on the command line opens as the program starts, with a window manager and
// without one (then nothing ever activates the main window), before the main window shows; and a
// second start hands its document to the running program, which opens it too. With locking on, the
// program writes a lock file beside each document it has opened: that file is what the test waits for.
TEST_F(DesktopFrames, ADocumentNamedAtStartOpensWithAndWithoutAWindowManager) {
    Shell("mkdir -p '" + folder_ + "/config/Sorvel'");
    std::ofstream(folder_ + "/config/Sorvel/config.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
           "<Config><MainWindow><FileLock type=\"bool\" value=\"true\" /></MainWindow></Config>\n";
    const std::string first = folder_ + "/first.png", second = folder_ + "/second.png";
    tavu::CImage32 page(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) *page.GetPixelPtr(x, y) = 0xFF000000u | uint32_t(x) << 18 | uint32_t(y * 5);
    ASSERT_TRUE(tavu::WritePngRgba(first, page, nullptr));
    ASSERT_TRUE(tavu::WritePngRgba(second, page, nullptr));
    auto Exists = [](const std::string& path) { return std::ifstream(path).good(); };

    for (const bool windowManager : {true, false}) {
        SCOPED_TRACE(windowManager ? "with openbox" : "without a window manager");
        TDesktop desktop(1024, 768, windowManager ? TManager::Openbox : TManager::None);
        ASSERT_TRUE(desktop.Ready()) << "no X server could be started";
        Shell("rm -f '" + first + ".lock' '" + second + ".lock'");
        program_ = Spawn({SORVEL_PROGRAM, first}, Environment(desktop));
        // The main window comes up with its document: once the window manager shows it, the document
        // is open already (the window is looked for before the lock, which comes first).
        bool mainBeforeDocument = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const bool mainShown = windowManager && ByTitle(desktop.Windows()).count(kMainTitle);
                if (Exists(first + ".lock")) return true;
                mainBeforeDocument = mainShown;
                return mainShown;
            },
            90))
            << "the document named at start did not open";
        EXPECT_FALSE(mainBeforeDocument) << "the main window came up before the document named at start";
        EXPECT_TRUE(WaitUntil([&] { return Exists(first + ".lock"); }, 90))
            << "the document named at start did not open";

        pid_t again = Spawn({SORVEL_PROGRAM, second}, Environment(desktop));
        int status = -1;
        const bool ended = WaitUntil([&] { return waitpid(again, &status, WNOHANG) == again; }, 60);
        if (!ended) Stop(again);
        EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the second start did not end well";
        EXPECT_TRUE(WaitUntil([&] { return Exists(second + ".lock"); }, 60))
            << "the document handed over did not open";
        Stop(program_);
    }
}

}  // namespace desktop_frames_test
