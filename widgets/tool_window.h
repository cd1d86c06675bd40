// What every tool window does: it stays on top as a tool window; the keys and wheel notches it does
// not take itself go to the main window, which handles them as in the active document window;
// closing it only hides it; and its place, and whether it is shown, are kept in the settings store
// under a section of its own (widgets/tool_window_placement.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms_form.h"

namespace tavu {

class CConfigFile;

// What the first-start layout leaves between two windows of a column, and a window that grows keeps
// between itself and the window under it.
constexpr int kToolWindowGap = 2;

// Where a tool window's keys and wheel notches go; its panel host gives them, reading the main
// window's routes as each event comes. An empty route forwards nothing.
struct TToolWindowRoutes {
    std::function<void(uint16_t key, platform::TShiftState shift)> keyDown;
    std::function<void(uint16_t key, platform::TShiftState shift)> keyUp;
    // down: towards the user.
    std::function<void(bool down, platform::TShiftState shift, platform::TPoint pos, bool& handled)> wheel;
};

class TToolWindow : public platform::TForm {
public:
    // The window is to be shown: set while it is, written with its place, cleared when it is closed.
    bool visibleFlag = false;

protected:
    // section: the window's section of the settings store; sized: its width and height are kept too.
    TToolWindow(std::string className, platform::TBorderStyle border, std::string section, bool sized);

    // Keys pressed and released in the window go along the routes' key routes.
    void ForwardKeys(const TToolWindowRoutes& routes);
    // Wheel notches in the window go along the routes' wheel route.
    void ForwardWheel(const TToolWindowRoutes& routes);

    // Takes the stored place and shows the window unless it was stored hidden; false, leaving the
    // window alone, when there is no stored place.
    bool RestorePlacement(const CConfigFile* config);
    void StorePlacement(CConfigFile* config) const;
    // The end of every default placement: the window is shown, moved inside the screens.
    void ShowPlaced();
    // Sizes the window to what it shows now, keeping the shown tool windows under it clear as the
    // first-start layout stacks a column: a window standing directly under this one (its top at this
    // one's bottom edge, their columns overlapping) follows that edge, up or down, by as much as it
    // moved (unless going up would put it over another window), and a window that the grown one
    // would now cover, and did not cover before, moves down to just under it; the windows under a
    // moved one follow it in turn. A window that overlaps this one where the user put it stays. A
    // window going down stops short of the title of any window that does not move and of the
    // screen's bottom edge. While the program starts, the window is only sized (see
    // FollowStoredToolWindowSizes).
    void SetContentSize(int clientWidth, int clientHeight);

private:
    friend void FollowStoredToolWindowSizes();
    friend void ForgetStoredToolWindowSizes();
    std::string section_;
    bool sized_;
    // The window sizes itself to what it shows (SetContentSize), and the client height stored with
    // its place, which it had when it was left there (-1: none stored).
    bool contentSized_ = false;
    int storedClientHeight_ = -1;
};

// Ends the start of the tool windows. Until then a window that sizes itself to what it shows moves
// no other window: the others may not stand at their stored places yet. Now each such window whose
// height differs from the one stored with its place takes the windows stacked under it along, as if
// it had just grown or shrunk from that height, so that a stack comes back as it was left whatever
// the window shows at this start.
void FollowStoredToolWindowSizes();
// The client heights stored with the places are forgotten: the tool windows have been laid out
// afresh, at the heights they have now, and no stack is to follow a stored one.
void ForgetStoredToolWindowSizes();

}  // namespace tavu
