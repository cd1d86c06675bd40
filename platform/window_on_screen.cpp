#include "platform/window_on_screen.h"

#include <algorithm>

namespace platform {

TRect FitWindowOnScreen(const TRect& frame, int titleHeight, const TRect& screen, const TRect& work,
                        bool sizable) {
    // The work area as far as it lies on the screen; all of the screen where the desktop gives none.
    TRect room{std::max(work.left, screen.left), std::max(work.top, screen.top),
               std::min(work.right, screen.right), std::min(work.bottom, screen.bottom)};
    if (room.Width() <= 0 || room.Height() <= 0) room = screen;
    // The title bar spans the window's width, so the window stays within the work area's sides; below
    // its title bar it may reach over a bar at the screen's foot.
    int w = frame.Width(), h = frame.Height();
    if (sizable) {
        w = std::min(w, room.Width());
        h = std::min(h, screen.bottom - room.top);
    }
    int left = frame.left, top = frame.top;
    if (left + w > room.right) left = room.right - w;
    left = std::max(left, room.left);
    const int lowestTop = std::min(room.bottom - std::max(titleHeight, 1), screen.bottom - h);
    if (top > lowestTop) top = lowestTop;
    top = std::max(top, room.top);
    return {left, top, left + w, top + h};
}

}  // namespace platform
