// Where a window stands so that the user can reach it: inside the screen, its title bar (by which it
// is dragged, and which holds its close button) inside the work area, the part of the screen that
// the desktop's own bars leave to windows.
#pragma once

#include <vector>

#include "platform/forms_types.h"

namespace platform {

// The outer rectangle (the window manager's frame included) moved, as little as it takes, so that it
// lies inside the screen and its title bar, titleHeight high at its top, inside the work area. A
// window larger than that room is made smaller where the user may size it (sizable), and otherwise
// stands at the work area's top left corner, its title bar reachable.
TRect FitWindowOnScreen(const TRect& frame, int titleHeight, const TRect& screen, const TRect& work, bool sizable);

// Whether windows that were moved from before to after (outer rectangles, in the same order) stand
// over one another where they did not, or one of them now reaches into the strip of another window
// (its title and menu bar, stripBefore and stripAfter as that window moved) where it did not. Of two
// windows that overlap, the upper one covers the title of the lower one; an overlap the user made
// is theirs to keep.
bool OverlapsAnew(const std::vector<TRect>& before, const std::vector<TRect>& after, const TRect& stripBefore,
                  const TRect& stripAfter);

}  // namespace platform
