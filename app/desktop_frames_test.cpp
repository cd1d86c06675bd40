// The program on an X desktop whose window manager draws frames (a virtual X server with openbox),
// started, used and quit as a user does, with the keyboard: the windows come back at the next start
// exactly where they were left, Window > reset positions keeps every tool window on the screen and
// clear of the others' title bars on a large and on a small screen, the titles are the windows' own
// captions, and no frame has buttons its window does not have. Only a real window manager shows
// these: the frames it adds are what placements used to lose or gain at each start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's windows as they are made at a start, by title.
const char* const kMainTitle = "Sorvel";
const std::vector<std::string> kCloseOnlyTitles = {"ナビゲーター", "レイヤー", "レイヤー情報", "カラー",
                                                   "パレット", "ブラシ", "ブラシコントロール"};
const std::vector<std::string> kNoButtonTitles = {"ツール", "スナップ: off", "ツールオプション"};

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// A text as xprop prints it in the C locale: quoted, bytes beyond ASCII as octal escapes.
std::string Unquote(const std::string& text) {
    const size_t open = text.find('"'), close = text.rfind('"');
    if (open == std::string::npos || close <= open) return std::string();
    std::string out;
    for (size_t i = open + 1; i < close; ++i) {
        if (text[i] == '\\' && i + 3 < close + 1 && isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += char(std::stoi(text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < close) {
            out += text[++i];
        } else {
            out += text[i];
        }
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
            if (null >= 0) dup2(null, 2);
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
    std::string title;
    TRect frame;  // the outer rectangle, the window manager's frame included
    int titleHeight = 0;  // of the window manager's title bar; 0 when it draws none
    std::set<std::string> actions;
};

// A virtual X server on one of the displays :70 to :79 (:77 stays free: a start test expects no
// server there) with openbox, for the life of the object.
class TDesktop {
public:
    TDesktop(int width, int height) {
        for (int n = 70; n <= 79 && display_.empty(); ++n) {
            if (n == 77) continue;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st;
            if (stat(socket.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
            const std::string name = ":" + std::to_string(n);
            server_ = Spawn({"Xvfb", name, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
                             "-nolisten", "tcp"},
                            {});
            const bool up = WaitUntil(
                [&] { return stat(socket.c_str(), &st) == 0 || waitpid(server_, nullptr, WNOHANG) == server_; }, 20);
            if (up && waitpid(server_, nullptr, WNOHANG) == 0) {
                display_ = name;
            } else {
                server_ = -1;  // another one took the display meanwhile: the next
            }
        }
        if (display_.empty()) return;
        wm_ = Spawn({"openbox"}, {{"DISPLAY", display_}});
        managed_ = WaitUntil([&] { return X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
                             20);
    }
    ~TDesktop() {
        Stop(wm_);
        Stop(server_);
    }
    bool Ready() const { return managed_; }
    const std::string& Display() const { return display_; }

    // Runs an X tool on this display; a tool that waits for something that does not come is stopped.
    std::string X(const std::string& command) const {
        return Run("DISPLAY=" + display_ + " LC_ALL=C timeout 20 " + command + " 2>/dev/null");
    }

    // The windows the window manager manages now, by window id.
    std::map<std::string, TWindow> Windows() const {
        std::map<std::string, TWindow> out;
        const std::string list = X("xprop -root _NET_CLIENT_LIST");
        std::vector<std::string> ids;
        for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
            ids.push_back(list.substr(at, list.find_first_of(", \n", at) - at));
        // Where each client window stands, from one listing of the whole tree.
        std::map<std::string, std::pair<int, int>> origins;
        std::map<std::string, std::pair<int, int>> sizes;
        std::istringstream tree(X("xwininfo -root -tree"));
        for (std::string line; std::getline(tree, line);) {
            // ... 0x200009 "name": ("class" "class")  228x175+1+20  +1369+75
            std::istringstream tokens(line);
            std::vector<std::string> t;
            for (std::string token; tokens >> token;) t.push_back(token);
            int w = 0, h = 0, rx = 0, ry = 0, ax = 0, ay = 0;
            if (t.size() < 3 || t[0].rfind("0x", 0) != 0) continue;
            if (sscanf(t[t.size() - 2].c_str(), "%dx%d%d%d", &w, &h, &rx, &ry) != 4) continue;
            if (sscanf(t.back().c_str(), "%d%d", &ax, &ay) != 2) continue;
            origins[t[0]] = {ax, ay};
            sizes[t[0]] = {w, h};
        }
        for (const std::string& id : ids) {
            TWindow w;
            std::istringstream props(X("xprop -id " + id + " _NET_WM_NAME _NET_FRAME_EXTENTS _NET_WM_ALLOWED_ACTIONS"));
            int left = 0, right = 0, top = 0, bottom = 0;
            for (std::string line; std::getline(props, line);) {
                if (line.rfind("_NET_WM_NAME", 0) == 0) w.title = Unquote(line);
                else if (line.rfind("_NET_FRAME_EXTENTS", 0) == 0)
                    sscanf(line.c_str() + line.find('=') + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom);
                else if (line.rfind("_NET_WM_ALLOWED_ACTIONS", 0) == 0) {
                    std::istringstream atoms(line.substr(line.find('=') + 1));
                    for (std::string a; std::getline(atoms, a, ',');) {
                        a.erase(0, a.find_first_not_of(' '));
                        w.actions.insert(a);
                    }
                }
            }
            if (!origins.count(id)) continue;
            const auto [ax, ay] = origins[id];
            const auto [cw, ch] = sizes[id];
            w.frame = {ax - left, ay - top, cw + left + right, ch + top + bottom};
            w.titleHeight = top > bottom ? top : 0;
            out[id] = w;
        }
        return out;
    }

private:
    std::string display_;
    pid_t server_ = -1, wm_ = -1;
    bool managed_ = false;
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
        Run("rm -rf '" + folder_ + "' && mkdir -p '" + folder_ + "/config' '" + folder_ + "/runtime' && chmod 700 '" +
            folder_ + "/runtime'");
    }
    void TearDown() override {
        Stop(program_);
        Run("rm -rf '" + folder_ + "'");
    }

    // Starts the program and waits until its main window and tool windows are shown and have kept
    // their places for a while (the window manager frames them, and the first start lays them out
    // again once the frames have come). Answers the windows by title.
    std::map<std::string, TWindow> Start(const TDesktop& desktop) {
        program_ = Spawn({SORVEL_PROGRAM}, {{"DISPLAY", desktop.Display()},
                                            {"XDG_CONFIG_HOME", folder_ + "/config"},
                                            {"XDG_RUNTIME_DIR", folder_ + "/runtime"},
                                            {"QT_QPA_PLATFORM", ""},
                                            {"WAYLAND_DISPLAY", ""}});
        std::map<std::string, TWindow> windows;
        EXPECT_TRUE(WaitUntil(
            [&] {
                windows = ByTitle(desktop.Windows());
                if (!windows.count(kMainTitle)) return false;
                for (const std::string& t : ToolTitles())
                    if (!windows.count(t)) return false;
                return true;
            },
            90))
            << "the program's windows did not all come";
        mainId_.clear();
        for (const auto& [id, w] : desktop.Windows())
            if (w.title == kMainTitle) mainId_ = id;
        return Settled(desktop);
    }
    // The windows once they have stood still for more than half a second.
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
        const std::set<std::string> actions = desktop.Windows()[question].actions;
        EXPECT_TRUE(actions.count("_NET_WM_ACTION_CLOSE"));
        EXPECT_FALSE(actions.count("_NET_WM_ACTION_MINIMIZE"));
        desktop.X("xdotool windowactivate --sync " + question + " key Return");
        EXPECT_TRUE(WaitUntil([&] { return !desktop.Windows().count(question); }, 30));
    }

    // Every tool window lies inside the screen, and none stands over another's title bar.
    static void ExpectOnScreenAndApart(const std::map<std::string, TWindow>& windows, int width, int height) {
        for (const std::string& t : ToolTitles()) {
            const TRect& r = windows.at(t).frame;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height)
                << t << " at " << r << " is not inside the " << width << "x" << height << " screen";
            for (const std::string& other : ToolTitles()) {
                if (other == t) continue;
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
        EXPECT_TRUE(first[kMainTitle].actions.count("_NET_WM_ACTION_MINIMIZE"));
        EXPECT_TRUE(first[kMainTitle].actions.count("_NET_WM_ACTION_MAXIMIZE_VERT"));
        for (const std::string& t : kCloseOnlyTitles) {
            EXPECT_TRUE(first[t].actions.count("_NET_WM_ACTION_CLOSE")) << t;
            EXPECT_FALSE(first[t].actions.count("_NET_WM_ACTION_MINIMIZE")) << t;
            EXPECT_FALSE(first[t].actions.count("_NET_WM_ACTION_MAXIMIZE_VERT")) << t;
            EXPECT_GT(first[t].titleHeight, 0) << t;
        }
        // These have no buttons at all: the window manager draws no title bar for them.
        for (const std::string& t : kNoButtonTitles) EXPECT_EQ(first[t].titleHeight, 0) << t;
        ExpectOnScreenAndApart(first, 1600, 1000);
        Quit(desktop);

        // Each start finds every window where the last one left it.
        for (int start = 2; start <= 3 && !HasFailure(); ++start) {
            const std::map<std::string, TWindow> again = Start(desktop);
            for (const auto& [title, w] : first)
                EXPECT_EQ(again.count(title) ? again.at(title).frame : TRect{}, w.frame) << title << ", start " << start;
            if (start == 3) {
                ResetPositions(desktop);
                ExpectOnScreenAndApart(Settled(desktop), 1600, 1000);
                // The file dialog too has the close button alone.
                const auto before = desktop.Windows();
                Keys(desktop, "ctrl+o");
                const std::string open = WaitForNewWindow(desktop, before, "開く");
                ASSERT_FALSE(open.empty()) << "File > Open showed no dialog";
                EXPECT_FALSE(desktop.Windows()[open].actions.count("_NET_WM_ACTION_MINIMIZE"));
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
    Run("rm -rf '" + folder_ + "/config/Sorvel'");
    ExpectOnScreenAndApart(Start(small), 1366, 768);
    Quit(small);
}

}  // namespace
