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
    // its title bar it may reach over a bar at the screen's foot. A window made smaller is made as
    // low as the work area: a window manager may move a window that reaches past it up until it
    // does not, its title bar off the screen.
    int w = frame.Width(), h = frame.Height();
    if (sizable) {
        w = std::min(w, room.Width());
        h = std::min(h, room.Height());
    }
    int left = frame.left, top = frame.top;
    if (left + w > room.right) left = room.right - w;
    left = std::max(left, room.left);
    const int lowestTop = std::min(room.bottom - std::max(titleHeight, 1), screen.bottom - h);
    if (top > lowestTop) top = lowestTop;
    if (h < frame.Height()) top = std::min(top, room.bottom - h);
    top = std::max(top, room.top);
    return {left, top, left + w, top + h};
}

namespace {

bool Meet(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool OverlapsAnew(const std::vector<TRect>& before, const std::vector<TRect>& after, const TRect& stripBefore,
                  const TRect& stripAfter) {
    const size_t n = std::min(before.size(), after.size());
    for (size_t i = 0; i < n; ++i) {
        if (Meet(after[i], stripAfter) && !Meet(before[i], stripBefore)) return true;
        for (size_t j = i + 1; j < n; ++j)
            if (Meet(after[i], after[j]) && !Meet(before[i], before[j])) return true;
    }
    return false;
}

}  // namespace platform
