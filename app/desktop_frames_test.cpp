// The program on an X desktop whose window manager draws frames (a virtual X server with openbox),
// started, used and quit as a user does, with the keyboard: the windows come back at the next start
// exactly where they were left, Window > reset positions keeps every tool window on the screen and
// clear of the others' title bars on a large and on a small screen, the titles are the windows' own
// captions, and no frame has buttons its window does not have. Only a real window manager shows
// these: the frames it adds are what placements used to lose or gain at each start. A document named
// on the command line opens as the program starts, on a desktop without a window manager too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// A virtual X server on one of the displays :70 to :79 (:77 stays free: a start test expects no
// server there) with openbox, or bare, for the life of the object. Test runs side by side take
// different displays: the server that holds a display's lock file holds the display.
class TDesktop {
public:
    TDesktop(int width, int height, bool windowManager = true) {
        for (int n = 70; n <= 79 && display_.empty(); ++n) {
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
        if (!WaitUntil([&] { return X("xwininfo -root").find("the root window") != std::string::npos; }, 20)) return;
        bare_ = !windowManager;
        if (bare_) return;
        // A window manager that could not start is started again.
        for (int attempt = 0; attempt < 3 && !managed_; ++attempt) {
            wm_ = Spawn({"openbox"}, {{"DISPLAY", display_}});
            bool ended = false;
            managed_ = WaitUntil(
                [&] {
                    if (waitpid(wm_, nullptr, WNOHANG) == wm_) ended = true;
                    return ended ||
                           X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
                },
                20) && !ended;
            if (ended) wm_ = -1;
            else if (!managed_) Stop(wm_);
        }
    }
    ~TDesktop() {
        Stop(wm_);
        Stop(server_);
    }
    bool Ready() const { return managed_ || bare_; }
    const std::string& Display() const { return display_; }

    // Runs an X tool on this display; a tool that waits for something that does not come is stopped.
    std::string X(const std::string& command) const {
        return Shell("DISPLAY=" + display_ + " LC_ALL=C.UTF-8 timeout 20 " + command + " 2>/dev/null");
    }

    // The program's windows that the window manager shows now, by window id, from one listing of the
    // window tree: the window manager puts each one it shows into a frame window of its own.
    std::map<std::string, TWindow> Windows() const {
        struct TNode {
            size_t indent;
            TRect rect;  // in screen pixels
        };
        std::map<std::string, TWindow> out;
        std::vector<TNode> parents;
        std::istringstream tree(X("xwininfo -root -tree"));
        for (std::string line; std::getline(tree, line);) {
            // <indent>0x200009 "name": ("class" "class")  228x175+1+20  +1369+75
            const size_t indent = line.find_first_not_of(' ');
            if (indent == std::string::npos || line.compare(indent, 2, "0x") != 0) continue;
            std::istringstream tokens(line);
            std::vector<std::string> t;
            for (std::string token; tokens >> token;) t.push_back(token);
            int w = 0, h = 0, rx = 0, ry = 0, ax = 0, ay = 0;
            if (t.size() < 3 || sscanf(t[t.size() - 2].c_str(), "%dx%d%d%d", &w, &h, &rx, &ry) != 4 ||
                sscanf(t.back().c_str(), "%d%d", &ax, &ay) != 2)
                continue;
            while (!parents.empty() && parents.back().indent >= indent) parents.pop_back();
            const TRect rect{ax, ay, w, h};
            // A window of the program inside a frame (a child of a child of the root window).
            const size_t nameEnd = line.rfind("\": (\"sorvel\" \"sorvel\")");
            if (nameEnd != std::string::npos && parents.size() == 1) {
                TWindow win;
                win.id = t[0];
                const size_t nameStart = line.find('"', indent) + 1;
                win.title = line.substr(nameStart, nameEnd - nameStart);
                win.frame = parents.back().rect;
                win.titleHeight = ry > win.frame.h - h - ry ? ry : 0;
                out[t[0]] = win;
            }
            parents.push_back({indent, rect});
        }
        return out;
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
    std::string display_;
    pid_t server_ = -1, wm_ = -1;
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

    std::string folder_;
    std::string mainId_;
    pid_t program_ = -1;
};

TEST_F(DesktopFrames, PlacesComeBackAtEachStartAndTheResetKeepsTheWindowsOnTheScreen) {
    std::map<std::string, TWindow> first;
    {
        TDesktop desktop(1600, 1000);
        ASSERT_TRUE(desktop.Ready()) << "no X server with a window manager could be started";
        first = Start(desktop);
        if (HasFailure()) return;

        // The titles are the captions, nothing added; the buttons are the windows' own.
        for (const auto& [title, w] : first) EXPECT_EQ(title.find(" — "), std::string::npos) << title;
        const std::set<std::string> mainActions = desktop.Actions(first[kMainTitle].id);
        EXPECT_TRUE(mainActions.count("_NET_WM_ACTION_MINIMIZE"));
        EXPECT_TRUE(mainActions.count("_NET_WM_ACTION_MAXIMIZE_VERT"));
        for (const std::string& t : kCloseOnlyTitles) {
            const std::set<std::string> actions = desktop.Actions(first[t].id);
            EXPECT_TRUE(actions.count("_NET_WM_ACTION_CLOSE")) << t;
            EXPECT_FALSE(actions.count("_NET_WM_ACTION_MINIMIZE")) << t;
            EXPECT_FALSE(actions.count("_NET_WM_ACTION_MAXIMIZE_VERT")) << t;
            EXPECT_GT(first[t].titleHeight, 0) << t;
        }
        // These have no buttons at all: the window manager draws no title bar for them.
        for (const std::string& t : kNoButtonTitles) EXPECT_EQ(first[t].titleHeight, 0) << t;
        ExpectOnScreenAndApart(first, 1600, 1000);
        Quit(desktop);

        // Each start finds every window where the last one left it.
        for (int start = 2; start <= 3 && !HasFailure(); ++start) {
            const std::map<std::string, TWindow> again = Start(desktop);
            for (const auto& [title, w] : first) {
                const TRect frame = again.count(title) ? again.at(title).frame : TRect{};
                // What the window asked of the window manager, to tell a wrong place from a wrong frame.
                EXPECT_EQ(frame, w.frame) << title << ", start " << start << "\n"
                                          << (again.count(title) ? desktop.X("xprop -id " + again.at(title).id +
                                                                             " WM_NORMAL_HINTS _NET_FRAME_EXTENTS")
                                                                 : std::string());
            }
            if (start == 3) {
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
    Quit(small);

    // And a first start there lays them out on it.
    Shell("rm -rf '" + folder_ + "/config/Sorvel'");
    ExpectOnScreenAndApart(Start(small), 1366, 768);
    Quit(small);
}

// A document named on the command line opens as the program starts, with a window manager and
// without one (then nothing ever activates the main window), and a second start hands its document
// to the running program, which opens it too. With locking on, the program writes a lock file beside
// each document it has opened: that file is what the test waits for.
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
        TDesktop desktop(1024, 768, windowManager);
        ASSERT_TRUE(desktop.Ready()) << "no X server could be started";
        Shell("rm -f '" + first + ".lock' '" + second + ".lock'");
        program_ = Spawn({SORVEL_PROGRAM, first}, Environment(desktop));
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
