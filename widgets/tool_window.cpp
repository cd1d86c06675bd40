#include "widgets/tool_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "widgets/tool_window_placement.h"

namespace tavu {

using namespace platform;

namespace {

// A window manager may put a window a few pixels off the place it was given.
constexpr int kStackSlack = 6;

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

// A window whose bottom edge moved from before to after: what it asks of the window below.
struct TEdgeMove {
    TBox before, after;
};

// Where the window at box goes after the move, or its own top when it stays.
int TopAfter(const TEdgeMove& m, const TBox& box) {
    if (!SideBySide(box, m.before) && !SideBySide(box, m.after)) return box.top;
    const bool stacked =
        box.top >= m.before.bottom && box.top <= m.before.bottom + kToolWindowGap + kStackSlack;
    if (stacked) return box.top + (m.after.bottom - m.before.bottom);
    if (box.top > m.after.top && Overlap(box, m.after)) return m.after.bottom + kToolWindowGap;
    return box.top;
}

}  // namespace

TToolWindow::TToolWindow(std::string className, TBorderStyle border, std::string section, bool sized)
    : TForm(std::move(className), TFormStyle::StayOnTop, border),
      section_(std::move(section)),
      sized_(sized) {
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
    return LoadToolWindowPlacement(config, section_, this, sized_, &visibleFlag);
}

void TToolWindow::StorePlacement(CConfigFile* config) const {
    SaveToolWindowPlacement(config, section_, this, sized_, visibleFlag);
}

void TToolWindow::ShowPlaced() {
    ShowToolWindow(this, &visibleFlag);
}

void TToolWindow::SetContentSize(int clientWidth, int clientHeight) {
    const TBox before = BoxOf(this);
    SetClientSize(clientWidth, clientHeight);
    if (!Visible()) return;
    std::vector<TForm*> others;
    for (TForm* form : LiveForms())
        if (form != this && form->Visible() && dynamic_cast<TToolWindow*>(form)) others.push_back(form);
    // From the top down, so that a window has followed the windows above it before those under it
    // look where it went.
    std::stable_sort(others.begin(), others.end(),
                     [](const TForm* a, const TForm* b) { return a->Top() < b->Top(); });
    std::vector<TEdgeMove> moves = {{before, BoxOf(this)}};
    for (TForm* form : others) {
        const TBox box = BoxOf(form);
        // Clear of every window that moved; of the ways up, the shortest.
        int down = box.top, up = box.top;
        for (const TEdgeMove& m : moves) {
            const int top = TopAfter(m, box);
            if (top > box.top) down = std::max(down, top);
            if (top < box.top) up = up == box.top ? top : std::max(up, top);
        }
        const int top = down != box.top ? down : up;
        if (top == box.top) continue;
        const TBox to = {box.left, top, box.right, top + (box.bottom - box.top)};
        if (top < box.top && std::any_of(others.begin(), others.end(),
                                         [&](const TForm* o) { return o != form && Overlap(to, BoxOf(o)); }))
            continue;
        form->SetBounds(box.left, top, form->Width(), form->Height());
        moves.push_back({box, BoxOf(form)});
    }
}

}  // namespace tavu
