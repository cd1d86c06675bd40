// Every dialog and window the program opens comes up on the screen, its title bar in the work area
// where the user can drag it, under each window manager and bare, on a large and on a small screen:
// the dialogs of the menus of the main window and of the layer window, the name dialogs, the
// questions and warnings, the file dialogs. A dialog that the user moved off the screen comes back
// onto it when it is opened again. They are opened as a user opens them, with the menus' keys, on a
// virtual X desktop.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/desktop_session.h"

// A namespace of its own: the tests of the folder are compiled together.
namespace desktop_dialogs_test {

using namespace desktop_session;
// Other tests compiled beside these see the platform layer's rectangle.
using desktop_session::TRect;

// One dialog: where its keys are typed (the title of that window; the main window when empty), the
// keys that open it (xdotool's names, typed one after another), its title, the keys that close it
// (its frame's close box when empty), and whether it stands for the others under every window
// manager (the others are opened under two).
struct TDialog {
    const char* window;
    const char* keys;
    const char* title;
    const char* close;
    bool representative = false;
};

// The title of the layer window, whose own Layer menu opens the layer dialogs (the keys of its other
// menus reach the main window's menus of the same letters).
const char* const kLayers = "レイヤー";

// The dialogs that open without a document.
const std::vector<TDialog> kWithoutDocument = {
    {"", "ctrl+n", "画像の新規作成", "Escape", true},
    {"", "ctrl+o", "開く", "Escape", true},
    {"", "ctrl+k", "環境設定", "Escape"},
    {"", "alt+f x", "PSD連続出力", ""},
    {"", "alt+c m", "スクリプトマネージャ", ""},
    {"", "alt+c a", "About Script", "Escape"},
    {"", "alt+w s", "ストローク解析", "", true},
    {"", "alt+w h", "Tabキー設定", "Escape"},
    // A question.
    {"", "alt+w i", kMainTitle, "Escape", true},
    {"", "alt+h v", "バージョン情報", "Return"},
};

// The dialogs that open on a document: File > New, answered with its OK, makes one first.
const std::vector<TDialog> kOnTheDocument = {
    {"", "ctrl+shift+s", "名前を付けて保存", "Escape", true},
    {"", "alt+f m b", "作業画面の録画", "Escape"},
    {"", "alt+f r", "印刷", "Escape"},
    // A warning: there is no capture device.
    {"", "alt+f k v", kMainTitle, "Return", true},
    {"", "alt+f i n", "ラスタライズオプション", "Escape"},
    {"", "alt+e r", "画像解像度の変更", "Escape"},
    {"", "alt+e s", "画像サイズの変更", "Escape"},
    {"", "alt+s v", "選択範囲カラー設定", "Escape"},
    {"", "alt+t c l", "レベル補正", "Escape", true},
    {"", "alt+t c v", "トーンカーブ", "Escape"},
    {"", "alt+t c c", "チャンネル", "Escape"},
    {"", "alt+t c h", "色相・彩度・明度", "Escape"},
    {"", "alt+t c b", "カラーバランス", "Escape"},
    {"", "alt+t c p", "ポスタリゼーション", "Escape"},
    {"", "alt+t c r", "減色", "Escape"},
    {"", "alt+t b g", "ガウスぼかし", "Escape"},
    {"", "alt+t b m", "移動ぼかし", "Escape"},
    {"", "alt+t b r", "放射状ぼかし", "Escape"},
    {"", "alt+t p m", "モザイク", "Escape"},
    {"", "alt+t p n", "ノイズ", "Escape"},
    {"", "alt+t d l", "集中線", "Escape"},
    {"", "alt+t d r", "流線", "Escape"},
    {"", "alt+t d u", "ウニフラッシュ", "Escape"},
    {"", "alt+v s", "グリッド設定", "Escape"},
    {kLayers, "alt+l p", "レイヤー属性", "Escape", true},
    {kLayers, "alt+l a a", "カスタムレイヤーの保存", "Escape"},
};

// The dialogs of a selection, which Select > all makes.
const std::vector<TDialog> kOnTheSelection = {
    {"", "alt+s e", "選択領域の拡張", "Escape"},
    {"", "alt+s s", "選択領域の収縮", "Escape"},
    {"", "alt+s g", "選択範囲をガウスぼかし", "Escape"},
    {"", "ctrl+b", "選択境界を描画", "Escape"},
};

// The Snap menu's name dialog.
const TDialog kSnapName = {"", "alt+n s", "名前の設定", "Escape", true};

class DesktopDialogs : public DesktopSession {
protected:
    // Starts the program on the desktop, with a window manager or bare, and waits until its main
    // window and tool windows are shown and stand still.
    void StartOn(const TDesktop& desktop) {
        program_ = Spawn({SORVEL_PROGRAM}, Environment(desktop));
        bool ended = false;
        ASSERT_TRUE(WaitUntil(
                        [&] {
                            if (waitpid(program_, nullptr, WNOHANG) == program_) ended = true;
                            if (ended) return true;
                            const auto windows = ByTitle(desktop.ShownWindows());
                            if (!windows.count(kMainTitle)) return false;
                            for (const std::string& t : ToolTitles())
                                if (!windows.count(t)) return false;
                            return true;
                        },
                        90) &&
                    !ended)
            << "the program's windows did not all come";
        for (const auto& [id, w] : desktop.ShownWindows())
            if (w.title == kMainTitle) mainId_ = id;
        StandStill(desktop);
    }
    // Waits until no window of the program moves for about half a second; answers the windows.
    std::map<std::string, TWindow> StandStill(const TDesktop& desktop) {
        std::map<std::string, TWindow> last = desktop.ShownWindows();
        int still = 0;
        WaitUntil(
            [&] {
                std::map<std::string, TWindow> now = desktop.ShownWindows();
                bool same = now.size() == last.size();
                for (const auto& [id, w] : now) same = same && last.count(id) && last.at(id).frame == w.frame;
                still = same ? still + 1 : 0;
                last = now;
                return still >= 5;
            },
            20);
        return last;
    }
    // Gives a window the keyboard as the user does by clicking it: through the window manager, or
    // directly on a bare server.
    void Activate(const TDesktop& desktop, const std::string& id) const {
        desktop.X("xdotool " + std::string(desktop.Bare() ? "windowfocus" : "windowactivate") + " --sync " +
                  id);
    }
    std::string IdOf(const TDesktop& desktop, const std::string& title) const {
        for (const auto& [id, w] : desktop.ShownWindows())
            if (w.title == title) return id;
        return std::string();
    }

    // The window lies inside the screen, and its title bar, by which it is dragged, inside the work
    // area. A window without the window manager's title bar draws its caption itself, at its top.
    static void ExpectReachable(const TDesktop& desktop, const TWindow& w, const std::string& what) {
        const TRect screen = desktop.Screen(), work = desktop.WorkArea();
        const TRect& r = w.frame;
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.x + r.w <= screen.x + screen.w &&
                    r.y + r.h <= screen.y + screen.h)
            << what << ": \"" << w.title << "\" at " << r << " is not inside the screen " << screen;
        const int title = w.titleHeight > 0 ? w.titleHeight : 20;
        EXPECT_TRUE(r.x >= work.x && r.y >= work.y && r.x + r.w <= work.x + work.w &&
                    r.y + title <= work.y + work.h)
            << what << ": the title bar of \"" << w.title << "\" at " << r << " is not inside the work area "
            << work;
    }

    // Types the keys that open the dialog and waits for it; answers its window once it stands still,
    // or an empty window when nothing new came.
    TWindow Open(const TDesktop& desktop, const TDialog& d) {
        const std::string from = IdOf(desktop, *d.window ? d.window : kMainTitle);
        if (from.empty()) {
            ADD_FAILURE() << "no window \"" << d.window << "\" to open " << d.keys << " in";
            return {};
        }
        const auto before = desktop.ShownWindows();
        Activate(desktop, from);
        desktop.X("xdotool key --clearmodifiers --delay 120 " + std::string(d.keys));
        std::string found;
        WaitUntil(
            [&] {
                for (const auto& [id, w] : desktop.ShownWindows())
                    if (!before.count(id)) found = id;
                return !found.empty();
            },
            20);
        if (found.empty()) {
            ADD_FAILURE() << d.keys << " opened no window";
            desktop.X("xdotool key Escape Escape Escape");
            return {};
        }
        const auto now = StandStill(desktop);
        return now.count(found) ? now.at(found) : TWindow{};
    }
    // Closes it with its keys or its close box, then whatever it left (a question it asked as it
    // closed); answers whether every window opened is gone.
    bool Close(const TDesktop& desktop, const TDialog& d, const TWindow& w,
               const std::map<std::string, TWindow>& before) {
        Activate(desktop, w.id);
        if (*d.close)
            desktop.X("xdotool key --clearmodifiers " + std::string(d.close));
        else
            desktop.AskToClose(w.id);
        const auto opened = [&] {
            std::vector<std::string> out;
            for (const auto& [id, shown] : desktop.ShownWindows())
                if (!before.count(id)) out.push_back(id);
            return out;
        };
        for (int round = 0; round < 4; ++round) {
            if (WaitUntil([&] { return opened().empty(); }, 5)) return true;
            for (const std::string& id : opened()) {
                Activate(desktop, id);
                desktop.X("xdotool key Escape");
                desktop.AskToClose(id);
            }
        }
        return opened().empty();
    }

    // Opens each dialog, checks where it stands and closes it.
    void OpenEach(const TDesktop& desktop, const std::vector<TDialog>& dialogs, const std::string& where,
                  bool all = true) {
        for (const TDialog& d : dialogs) {
            if (!all && !d.representative) continue;
            const auto before = desktop.ShownWindows();
            const TWindow w = Open(desktop, d);
            if (w.id.empty()) continue;
            const std::string what = where + ", " + d.keys;
            EXPECT_EQ(w.title, d.title) << what << " opened another window";
            ExpectReachable(desktop, w, what);
            ASSERT_TRUE(Close(desktop, d, w, before)) << what << ": \"" << w.title << "\" did not close";
        }
    }

    // A new document, as File > New answered with OK makes it.
    void NewDocument(const TDesktop& desktop) {
        const TDialog d = {"", "ctrl+n", "画像の新規作成", "Return"};
        const auto before = desktop.ShownWindows();
        const TWindow w = Open(desktop, d);
        ASSERT_FALSE(w.id.empty()) << "File > New showed no dialog";
        ASSERT_TRUE(Close(desktop, d, w, before));
    }

    // Snapping on (the key 2 chooses parallel lines; it is read while it is down), then Snap > save
    // opens its name dialog.
    void SnapNameDialog(const TDesktop& desktop, const std::string& where) {
        Activate(desktop, mainId_);
        desktop.X("xdotool keydown 2");
        const bool on = WaitUntil([&] { return IdOf(desktop, kSnapTitle).empty(); }, 20);
        desktop.X("xdotool keyup 2");
        ASSERT_TRUE(on) << "the key 2 did not turn snapping on";
        OpenEach(desktop, {kSnapName}, where);
    }

    // A dialog that the user drags off the screen's lower right corner, closes and opens again comes
    // back onto the screen.
    void MovedOffAndOpenedAgain(const TDesktop& desktop, const TDialog& d, const std::string& where) {
        const auto before = desktop.ShownWindows();
        const TWindow w = Open(desktop, d);
        ASSERT_FALSE(w.id.empty());
        const TRect screen = desktop.Screen();
        desktop.X("xdotool windowmove " + w.id + " " + std::to_string(screen.w - w.frame.w / 3) + " " +
                  std::to_string(screen.h - w.frame.h / 4));
        StandStill(desktop);
        ASSERT_TRUE(Close(desktop, d, w, before));
        const TWindow again = Open(desktop, d);
        ASSERT_FALSE(again.id.empty());
        ExpectReachable(desktop, again,
                        where + ", " + d.keys + " opened again after it was moved off the screen");
        ASSERT_TRUE(Close(desktop, d, again, before));
    }

    // Types keys into a window, as the user does who has clicked it.
    void Type(const TDesktop& desktop, const std::string& title, const std::string& keys) {
        Activate(desktop, IdOf(desktop, title));
        desktop.X("xdotool key --clearmodifiers --delay 120 " + keys);
    }

    // All of it in one start: every dialog, or those that stand for the others.
    void EveryDialog(TManager manager, const char* name, int width, int height, bool all) {
        TDesktop desktop(width, height, manager);
        ASSERT_TRUE(desktop.Ready()) << "no X server with " << name << " could be started";
        const std::string where =
            std::string(name) + ", " + std::to_string(width) + "x" + std::to_string(height);
        StartOn(desktop);
        if (HasFatalFailure()) return;
        OpenEach(desktop, kWithoutDocument, where, all);
        if (HasFatalFailure()) return;
        NewDocument(desktop);
        if (HasFatalFailure()) return;
        SnapNameDialog(desktop, where);
        if (HasFatalFailure()) return;
        // Without a window manager the user has no way to move a window.
        if (!desktop.Bare()) MovedOffAndOpenedAgain(desktop, kSnapName, where);
        if (HasFatalFailure()) return;
        OpenEach(desktop, kOnTheDocument, where, all);
        if (HasFatalFailure() || !all) return;
        Type(desktop, kMainTitle, "ctrl+a");
        OpenEach(desktop, kOnTheSelection, where + ", all selected");
    }
};

TEST_F(DesktopDialogs, OpenboxLarge) {
    EveryDialog(TManager::Openbox, "openbox", 1600, 1000, true);
}
TEST_F(DesktopDialogs, OpenboxSmall) {
    EveryDialog(TManager::Openbox, "openbox", 1366, 768, true);
}
TEST_F(DesktopDialogs, IcewmLarge) {
    EveryDialog(TManager::Icewm, "icewm", 1600, 1000, true);
}
TEST_F(DesktopDialogs, IcewmSmall) {
    EveryDialog(TManager::Icewm, "icewm", 1366, 768, true);
}
TEST_F(DesktopDialogs, MutterSmall) {
    EveryDialog(TManager::Mutter, "mutter", 1366, 768, false);
}
TEST_F(DesktopDialogs, Xfwm4Small) {
    EveryDialog(TManager::Xfwm4, "xfwm4", 1366, 768, false);
}
TEST_F(DesktopDialogs, FluxboxSmall) {
    EveryDialog(TManager::Fluxbox, "fluxbox", 1366, 768, false);
}
TEST_F(DesktopDialogs, BareSmall) {
    EveryDialog(TManager::None, "no window manager", 1366, 768, false);
}

// A window whose place the settings keep, left by the user at the lower right corner of a large
// screen, comes up on a smaller screen at the next start, its title bar where the user can reach it.
TEST_F(DesktopDialogs, PlaceLeftOnALargeScreenComesOntoASmallOne) {
    const TDialog analysis = {"", "alt+w s", "ストローク解析", ""};
    {
        TDesktop large(1600, 1000);
        ASSERT_TRUE(large.Ready()) << "no X server with a window manager could be started";
        StartOn(large);
        if (HasFatalFailure()) return;
        const auto before = large.ShownWindows();
        const TWindow w = Open(large, analysis);
        ASSERT_FALSE(w.id.empty());
        large.X("xdotool windowmove " + w.id + " 1450 900");
        EXPECT_TRUE(WaitUntil([&] { return large.ShownWindows()[w.id].frame.x > 1400; }, 20))
            << "the window did not move";
        ASSERT_TRUE(Close(large, analysis, w, before));
        Quit(large);
    }
    TDesktop small(1366, 768);
    ASSERT_TRUE(small.Ready());
    StartOn(small);
    if (HasFatalFailure()) return;
    const TWindow again = Open(small, analysis);
    ASSERT_FALSE(again.id.empty());
    ExpectReachable(small, again, "opened on the small screen");
}

}  // namespace desktop_dialogs_test
