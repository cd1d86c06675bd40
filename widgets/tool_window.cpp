#include "widgets/tool_window.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/services_screen.h"
#include "support/config_file.h"
#include "widgets/tool_window_placement.h"

namespace tavu {

using namespace platform;

namespace {

// A window manager may put a window a few pixels off the place it was given, and a frame may change
// by a few pixels after it first came (a sizing handle that goes once the window's size is fixed).
constexpr int kStackSlack = 6;
// The client height a window stores with its place, when it sizes itself to what it shows.
const char* const kClientHeightKey = "ClientHeight";

// Set once every tool window stands at its stored place (FollowStoredToolWindowSizes).
bool gStarted = false;

struct TBox {
    int left, top, right, bottom;  // outer frame in screen pixels, right and bottom exclusive
};

TBox BoxOf(const TForm* form) {
    return {form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()};
}

bool SideBySide(const TBox& a, const TBox& b) {
    return a.left < b.right && b.left < a.right;
}

bool Overlap(const TBox& a, const TBox& b) {
    return SideBySide(a, b) && a.top < b.bottom && b.top < a.bottom;
}

// The strip at the top of a window above its client area: its title, and its menu bar.
TBox TitleOf(const TForm* form) {
    const TBox box = BoxOf(form);
    const int client = form->ClientToScreen(TPoint{0, 0}).y;
    return {box.left, box.top, box.right, std::clamp(client, box.top + 1, box.bottom)};
}

// A window whose bottom edge moved from before to after: what it asks of the window below.
struct TEdgeMove {
    TBox before, after;
};

// Where the window at box goes after the move, or its own top when it stays.
int TopAfter(const TEdgeMove& m, const TBox& box) {
    if (!SideBySide(box, m.before) && !SideBySide(box, m.after)) return box.top;
    const bool stacked =
        SideBySide(box, m.before) && std::abs(box.top - (m.before.bottom + kToolWindowGap)) <= kStackSlack;
    if (stacked) return box.top + (m.after.bottom - m.before.bottom);
    // Newly covered by the grown window; one it covered already lies where the user left it.
    if (box.top > m.after.top && Overlap(box, m.after) && !Overlap(box, m.before))
        return m.after.bottom + kToolWindowGap;
    return box.top;
}

// Where the window at box goes after the moves, or its own top: clear of every window that moved
// and, of the ways up, the shortest.
int TopAfterMoves(const std::vector<TEdgeMove>& moves, const TBox& box) {
    int down = box.top, up = box.top;
    for (const TEdgeMove& m : moves) {
        const int top = TopAfter(m, box);
        if (top > box.top) down = std::max(down, top);
        if (top < box.top) up = up == box.top ? top : std::max(up, top);
    }
    return down != box.top ? down : up;
}

// The bottom edge of the screens, or 0 when it is not known.
int ScreenBottom() {
    const int y0 = GetSystemMetrics(SM_YVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return h > 0 ? y0 + h : 0;
}

// The shown tool windows under the window that went from before to after follow its bottom edge
// (see TToolWindow::SetContentSize).
void FollowEdge(const TForm* moved, const TBox& before, const TBox& after) {
    if (before.top == after.top && before.bottom == after.bottom && before.left == after.left &&
        before.right == after.right)
        return;
    std::vector<TForm*> others;
    for (TForm* form : LiveForms())
        if (form != moved && form->Visible() && dynamic_cast<TToolWindow*>(form)) others.push_back(form);
    // From the top down, so that a window has followed the windows above it before those under it
    // look where it went.
    std::stable_sort(others.begin(), others.end(),
                     [](const TForm* a, const TForm* b) { return a->Top() < b->Top(); });
    // First which windows move at all: the others stay, and a window going down keeps off their titles.
    std::vector<bool> moves(others.size(), false);
    {
        std::vector<TEdgeMove> edges = {{before, after}};
        for (size_t i = 0; i < others.size(); ++i) {
            const TBox box = BoxOf(others[i]);
            const int top = TopAfterMoves(edges, box);
            if (top == box.top) continue;
            moves[i] = true;
            edges.push_back({box, {box.left, top, box.right, top + (box.bottom - box.top)}});
        }
    }
    const int screenBottom = ScreenBottom();
    std::vector<TEdgeMove> edges = {{before, after}};
    for (size_t i = 0; i < others.size(); ++i) {
        if (!moves[i]) continue;
        TForm* form = others[i];
        const TBox box = BoxOf(form);
        const int height = box.bottom - box.top;
        int top = TopAfterMoves(edges, box);
        if (top > box.top) {
            if (screenBottom > 0) top = std::min(top, std::max(box.top, screenBottom - height));
            for (size_t j = 0; j < others.size(); ++j) {
                if (moves[j]) continue;
                const TBox title = TitleOf(others[j]);
                // A title under the window, in its way down.
                if (SideBySide(box, title) && title.top >= box.bottom && top + height > title.top)
                    top = std::max(box.top, std::min(top, title.top - kToolWindowGap - height));
            }
        }
        if (top == box.top) continue;
        const TBox to = {box.left, top, box.right, top + height};
        if (top < box.top && std::any_of(others.begin(), others.end(),
                                         [&](const TForm* o) { return o != form && Overlap(to, BoxOf(o)); }))
            continue;
        form->SetBounds(box.left, top, form->Width(), form->Height());
        edges.push_back({box, BoxOf(form)});
    }
}

}  // namespace

TToolWindow::TToolWindow(std::string className, TBorderStyle border, std::string section, bool sized)
    : TForm(std::move(className), TFormStyle::StayOnTop, border),
      section_(std::move(section)),
      sized_(sized) {
    // The layout of the tool windows keeps them on the screen, and moves the windows of a column
    // together as one of them grows: none is moved on its own as it shows.
    SetKeepOnScreen(false);
    OnClose = [this](TObject*, TCloseAction& action) {
        visibleFlag = false;
        action = TCloseAction::Hide;
    };
}

void TToolWindow::ForwardKeys(const TToolWindowRoutes& routes) {
    auto down = routes.keyDown, up = routes.keyUp;
    OnKeyDown = [down](TObject*, uint16_t& key, TShiftState shift) {
        if (down) down(key, shift);
    };
    OnKeyUp = [up](TObject*, uint16_t& key, TShiftState shift) {
        if (up) up(key, shift);
    };
}

void TToolWindow::ForwardWheel(const TToolWindowRoutes& routes) {
    auto wheel = routes.wheel;
    OnMouseWheelDown = [wheel](TObject*, TShiftState shift, TPoint pos, bool& handled) {
        if (wheel) wheel(true, shift, pos, handled);
    };
    OnMouseWheelUp = [wheel](TObject*, TShiftState shift, TPoint pos, bool& handled) {
        if (wheel) wheel(false, shift, pos, handled);
    };
}

bool TToolWindow::RestorePlacement(const CConfigFile* config) {
    if (!LoadToolWindowPlacement(config, section_, this, sized_, &visibleFlag)) return false;
    int32_t height = 0;
    storedClientHeight_ =
        config->GetNum(section_, kClientHeightKey, height) && height > 0 && height < 32768 ? height : -1;
    return true;
}

void TToolWindow::StorePlacement(CConfigFile* config) const {
    SaveToolWindowPlacement(config, section_, this, sized_, visibleFlag);
    if (config && contentSized_) config->SetNum(section_, kClientHeightKey, ClientHeight());
}

void TToolWindow::ShowPlaced() {
    ShowToolWindow(this, &visibleFlag);
}

void TToolWindow::SetContentSize(int clientWidth, int clientHeight) {
    contentSized_ = true;
    const TBox before = BoxOf(this);
    SetClientSize(clientWidth, clientHeight);
    if (gStarted && Visible()) FollowEdge(this, before, BoxOf(this));
}

void FollowStoredToolWindowSizes() {
    gStarted = true;
    std::vector<TToolWindow*> windows;
    for (TForm* form : LiveForms())
        if (auto* w = dynamic_cast<TToolWindow*>(form); w && w->contentSized_ && w->storedClientHeight_ > 0)
            windows.push_back(w);
    std::stable_sort(windows.begin(), windows.end(),
                     [](const TForm* a, const TForm* b) { return a->Top() < b->Top(); });
    for (TToolWindow* w : windows) {
        const int stored = w->storedClientHeight_;
        w->storedClientHeight_ = -1;
        if (!w->Visible()) continue;
        TBox before = BoxOf(w);
        before.bottom += stored - w->ClientHeight();
        FollowEdge(w, before, BoxOf(w));
    }
}

void ForgetStoredToolWindowSizes() {
    for (TForm* form : LiveForms())
        if (auto* w = dynamic_cast<TToolWindow*>(form)) w->storedClientHeight_ = -1;
}

}  // namespace tavu
