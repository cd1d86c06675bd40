// The main window and the tool windows brought onto the screen the program starts on, which may be
// smaller than the one they were left on: each moved onto it (and made smaller where it may be
// sized and does not fit), and the tool windows laid out afresh where moving them one by one would
// put one over another's title.
#include <vector>

#include "app/main_form.h"
#include "platform/window_on_screen.h"
#include "widgets/tool_window.h"

namespace tavu {

using namespace platform;

namespace {

TRect OuterOf(const TForm* form) {
    return {form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()};
}

}  // namespace

void TMainForm::BringWindowsOnScreen(bool framed) {
    // The main window's title and menu bar, which no tool window moved onto the screen may cover.
    const auto strip = [this] {
        return TRect{Left(), Top(), Left() + Width(), ClientToScreen(TPoint{0, 0}).y};
    };
    const TRect stripBefore = strip();
    const bool mainMoved = BringOnScreen();
    std::vector<TForm*> shown;
    std::vector<TRect> before, after;
    for (const TToolWindowEntry& w : toolHooks.windows) {
        if (!w.form || !w.form->Visible()) continue;
        shown.push_back(w.form);
        before.push_back(OuterOf(w.form));
    }
    bool moved = false;
    for (TForm* form : shown) moved = form->BringOnScreen() || moved;
    if (!moved && !mainMoved) return;
    for (const TForm* form : shown) after.push_back(OuterOf(form));
    if (!OverlapsAnew(before, after, stripBefore, strip())) return;
    // The places the windows were left at do not fit this screen: they go where a first start puts
    // them, at the heights they have now.
    ForgetStoredToolWindowSizes();
    if (framed) {
        ArrangeToolWindowsWithFrames();
    } else {
        ArrangeToolWindows();
        frameLayoutPending = true;
    }
}

}  // namespace tavu
