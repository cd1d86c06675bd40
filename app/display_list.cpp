/*
 * Rebuilds the monitor rectangles from the platform's list and tests points against them; rects
 * and handles grow in step, so one index serves both.
 */
#include "app/display_list.h"

#include "platform/services_screen.h"

namespace tavu {

void CDisplayList::Refresh() {
    rects.clear();
    handles.clear();
    for (const platform::TMonitor& m : platform::EnumMonitors()) {
        // Edges become origin and size: left -1920 and right 0 give x -1920, width 1920.
        Add(NRECT(m.rect.left, m.rect.top, m.rect.right - m.rect.left, m.rect.bottom - m.rect.top), m.handle);
    }
}

void CDisplayList::Add(const NRECT& rect, uintptr_t handle) {
    rects.push_back(rect);
    handles.push_back(handle);
}

bool CDisplayList::ContainsPoint(int32_t x, int32_t y) const {
    if (rects.empty()) return true;
    for (const NRECT& r : rects) {
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    }
    return false;
}

}  // namespace tavu
