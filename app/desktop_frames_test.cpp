// The program on an X desktop whose window manager draws frames (a virtual X server with openbox,
// icewm, mutter or fluxbox), started, used and quit as a user does, with the keyboard and the mouse:
// the windows come back at each start exactly where they were left, under each of these window
// managers, which frame and place a window each in their own way, and on a busy machine too, where
// the window manager frames a window at moments of its own; a stack of tool windows comes back
// as it was left whatever the tool options show at the start; Window > reset positions keeps every
// tool window on the screen and clear of the others' title bars on a large and on a small screen;
// the titles are the windows' own captions; no frame has buttons its window does not have, and a
// window without buttons stays on the desktop when the window manager is asked to minimise it. Only
// a real window manager shows these: the frames it adds are what placements used to lose or gain at
// each start.
// A document named on the command line opens as the program starts, on a desktop without a window
// manager too, laid out as one opened later.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/desktop_session.h"
#include "formats/native/png_write.h"
#include "image/image32.h"

// A namespace of its own: the tests of the folder are compiled together.
namespace desktop_frames_test {

using namespace desktop_session;
// Other tests compiled beside these see the platform layer's rectangle.
using desktop_session::TRect;

class DesktopFrames : public DesktopSession {
protected:
    // The main window keeps its frame, title bar and all, on the screen; a first start lays the
    // tool windows out on the screen, none over another's title.
    static void ExpectLaidOutWithFrames(const std::map<std::string, TWindow>& windows, int start, int width,
                                        int height) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(windows.count(kMainTitle));
        const TWindow& main = windows.at(kMainTitle);
        EXPECT_GT(main.titleHeight, 0) << "the main window has no title bar";
        const TRect& r = main.frame;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height)
            << "the main window's frame at " << r << " is not inside the " << width << "x" << height << " screen";
        if (start == 1) ExpectOnScreenAndApart(windows, width, height);
    }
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
    // The main window holding the keyboard's focus (hiding the tool windows may leave it nowhere).
    // It is activated only when the focus is elsewhere: openbox answers a request to activate the
    // window that is active already by focusing it again, and a key typed meanwhile reaches no window.
    void FocusTheMainWindow(const TDesktop& desktop) const {
        const unsigned long main = std::stoul(mainId_, nullptr, 16);
        const auto focused = [&] {
            const std::string focus = desktop.X("xdotool getwindowfocus");
            return !focus.empty() && std::strtoul(focus.c_str(), nullptr, 10) == main;
        };
        if (focused()) return;
        desktop.X("xdotool windowactivate --sync " + mainId_);
        ASSERT_TRUE(WaitUntilEvery(focused, 10, 20)) << "the main window did not take the keyboard's focus";
    }
    // Alt and the menu's letter, and once the menu shows the letter, held as long as a quick tap;
    // with the two Escapes that close the menu or the submenu it opened typed before the letter is
    // let go, as a quick hand does (the window that the keys reach then sees the letter still down).
    // The toolkit gives a menu that opens the keyboard's focus, and a key typed in the moment after
    // the menu before closed can reach its window, gone, and no other: the menu is opened again then.
    void InMenu(const TDesktop& desktop, char menu, char letter, const char* escapes = " key Escape Escape") const {
        FocusTheMainWindow(desktop);
        if (::testing::Test::HasFatalFailure()) return;
        const auto menuShown = [&] { return !Shown(desktop).menus.empty(); };
        bool shown = false;
        for (int press = 0; press < 3 && !shown; ++press) {
            desktop.X(std::string("xdotool key --clearmodifiers alt+") + menu);
            shown = WaitUntilEvery(menuShown, 3, 20);
        }
        ASSERT_TRUE(shown) << "Alt+" << menu << " opened no menu";
        desktop.X(std::string("xdotool keydown --delay 80 ") + letter + escapes + " keyup " + letter);
    }
    void PressEveryLetter(const TDesktop& desktop, const std::vector<TMenuLetters>& menus, const char* when) {
        for (const TMenuLetters& m : menus) {
            SCOPED_TRACE(std::string(when) + ", menu " + m.menu);
            if (*m.inARow) {
                for (const char* letter = m.inARow; *letter; ++letter) InMenu(desktop, m.menu, *letter);
                const TShown after = Shown(desktop);
                EXPECT_TRUE(after.menus.empty() && NewWindows(after).empty())
                    << "a letter of " << m.inARow << " opened something";
                ASSERT_TRUE(CloseWhatOpened(desktop));
            }
            for (const TOpening& o : m.opening) {
                InMenu(desktop, m.menu, o.letter, "");
                EXPECT_TRUE(WaitUntil([&] { return !NewWindows(Shown(desktop)).empty(); }, 30))
                    << o.letter << " opened no window";
                ASSERT_TRUE(CloseWhatOpened(desktop, o.close)) << "what " << o.letter << " opened did not close";
            }
            if (m.hidingTheToolWindows) {
                const auto paletteShown = [&] { return Shown(desktop).windows.count(paletteId_) > 0; };
                InMenu(desktop, m.menu, m.hidingTheToolWindows);
                EXPECT_TRUE(WaitUntil([&] { return !paletteShown(); }, 30)) << "the tool windows stayed";
                // A second press right after the first is taken for a bounce of the key and ignored.
                EXPECT_TRUE(WaitUntil(
                    [&] {
                        InMenu(desktop, m.menu, m.hidingTheToolWindows);
                        return WaitUntil(paletteShown, 1);
                    },
                    30))
                    << "the tool windows did not come back";
            }
            // The palette may be shown again and not yet drawn, on a busy machine: a letter that
            // reached the tools leaves another tool chosen for good, so the palette is given time.
            if (!WaitUntil([&] { return PaletteIcons(desktop) == chosen_; }, 10)) {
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

// Mutter, with a first start on a busy machine: the first start lays the windows out by the frames
// mutter gives them, which may come after the windows have been laid out once.
TEST_F(DesktopFrames, PlacesComeBackUnderMutterAfterAFirstStartOnABusyMachine) {
    TLoad load;
    TDesktop desktop(1600, 1000, TManager::Mutter);
    ASSERT_TRUE(desktop.Ready()) << "no X server with mutter could be started";
    SixStarts(desktop, "mutter", [&](const std::map<std::string, TWindow>& windows, int start) {
        ExpectLaidOutWithFrames(windows, start, 1600, 1000);
        if (start == 1) load.End();
    });
}

// Fluxbox frames a window some time after it is mapped, where the window stands; on a busy machine,
// with a second program beside it opening and closing dialogs, the program may not have looked yet,
// and fluxbox may answer a request with the size the window had before it: no window grows or
// shrinks by its frame.
TEST_F(DesktopFrames, PlacesComeBackUnderFluxboxOnABusyMachine) {
    TLoad load;
    TBusyProgram other(folder_ + "/other");
    ASSERT_TRUE(other.Ready()) << "the second program could not be started";
    TDesktop desktop(1600, 1000, TManager::Fluxbox);
    ASSERT_TRUE(desktop.Ready()) << "no X server with fluxbox could be started";
    SixStarts(desktop, "fluxbox", [](const std::map<std::string, TWindow>& windows, int start) {
        ExpectLaidOutWithFrames(windows, start, 1600, 1000);
    });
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

// A document named at start is laid out as one opened once the program has started: its window fills
// the workspace of the framed main window left of the tool windows, its status row (zoom, pixels,
// centimetres, resolution) above the main window's status bar. The main window's client area left
// of the tool windows is compared, pixel for pixel, between a first start with the document named and
// a first start without it, to which a second start then hands the document.
TEST_F(DesktopFrames, ADocumentNamedAtStartIsLaidOutAsOneOpenedLater) {
    const std::string page = folder_ + "/page.png";
    tavu::CImage32 picture(800, 600);
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) *picture.GetPixelPtr(x, y) = 0xFF000000u | uint32_t(x / 4) << 16 | uint32_t(y / 3);
    ASSERT_TRUE(tavu::WritePngRgba(page, picture, nullptr));
    TDesktop desktop(1600, 1000);
    ASSERT_TRUE(desktop.Ready()) << "no X server with a window manager could be started";
    // The pointer rests off the program's windows, where nothing follows it.
    desktop.X("xdotool mousemove 1599 999");

    // The workspace as it shows once it differs from the picture before (if any) and has stood still
    // for a while, saved as a picture.
    const auto Workspace = [&](const std::string& name, const std::string& before = "") {
        const std::map<std::string, TWindow> windows = ByTitle(desktop.Windows());
        const TRect client = windows.at(kMainTitle).client;
        int right = client.x + client.w;
        for (const std::string& t : ToolTitles())
            if (windows.count(t)) right = std::min(right, windows.at(t).frame.x);
        const std::string area = std::to_string(right - client.x) + "x" + std::to_string(client.h) + "+" +
                                 std::to_string(client.x) + "+" + std::to_string(client.y);
        const std::string file = folder_ + "/" + name + ".png";
        const std::string old = before.empty() ? "" : Shell("md5sum < '" + before + "'");
        std::string last;
        int still = 0;
        WaitUntil(
            [&] {
                desktop.X("import -window root -crop " + area + " +repage '" + file + "'");
                const std::string now = Shell("md5sum < '" + file + "'");
                still = now == last && now != old ? still + 1 : 0;
                last = now;
                return still >= 2;
            },
            60);
        return file;
    };

    Start(desktop, {page});
    const std::string named = Workspace("named");
    Quit(desktop);
    if (HasFailure()) return;

    Shell("rm -rf '" + folder_ + "/config/Sorvel'");
    Start(desktop);
    const std::string empty = Workspace("empty");
    pid_t again = Spawn({SORVEL_PROGRAM, page}, Environment(desktop));
    int status = -1;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(again, &status, WNOHANG) == again; }, 60))
        << "the second start did not end";
    const std::string later = Workspace("later", empty);
    Quit(desktop);
    const std::string differing = Shell("compare -metric AE '" + named + "' '" + later + "' null: 2>&1");
    EXPECT_EQ(differing, "0") << "pixels differ between the document named at start and the one opened later";
}

}  // namespace desktop_frames_test
