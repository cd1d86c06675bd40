#include "app/tool_window_layout.h"

#include <algorithm>
#include <initializer_list>

namespace tavu {

namespace {

// Between two neighbouring windows.
constexpr int32_t kGap = 2;

int32_t WidestOf(const NRECT sizes[], std::initializer_list<TToolWindowSlot> slots) {
    int32_t w = 0;
    for (TToolWindowSlot s : slots) w = std::max(w, sizes[s].width);
    return w;
}

}  // namespace

TToolWindowLayout LayOutToolWindows(const NRECT& area, const NRECT sizes[kToolWindowCount]) {
    TToolWindowLayout out;
    const int32_t bottom = int32_t(area.Bottom());
    auto present = [&](TToolWindowSlot s) { return sizes[s].width > 0 && sizes[s].height > 0; };
    // Places a window whose right edge is at right and top at y; answers the y below it.
    auto placeRight = [&](TToolWindowSlot s, int32_t right, int32_t y) {
        if (!present(s)) return y;
        out.windows[s] = NRECT(right - sizes[s].width, y, sizes[s].width, sizes[s].height);
        return y + sizes[s].height + kGap;
    };
    // Stacks the windows upwards from the bottom, the first lowest, unless that would reach into
    // what lies above (whose lower edge is floor): then downwards from floor.
    auto stackFromBottom = [&](std::initializer_list<TToolWindowSlot> lowestFirst, int32_t right,
                               int32_t floor) {
        int32_t total = 0;
        for (TToolWindowSlot s : lowestFirst)
            if (present(s)) total += sizes[s].height + kGap;
        int32_t y = std::max(floor, bottom - total + kGap);
        for (auto it = std::rbegin(lowestFirst); it != std::rend(lowestFirst); ++it)
            y = placeRight(*it, right, y);
    };

    auto heightOf = [&](std::initializer_list<TToolWindowSlot> slots) {
        int32_t h = 0;
        for (TToolWindowSlot s : slots)
            if (present(s)) h += sizes[s].height + kGap;
        return h;
    };
    // The palettes belong under the colour window; when the middle column is too tall for the
    // area with them (a low screen, tall frames) they move to the right column if it has room.
    const bool paletteRight =
        heightOf({kToolColor, kToolPalette, kToolBrushControl, kToolBrush, kToolObject}) >
            area.height + kGap &&
        heightOf({kToolNavi, kToolAlign, kToolControl, kToolPalette, kToolLayer}) <= area.height + kGap;

    // The right column.
    const int32_t rightEdge = int32_t(area.Right());
    const int32_t rightWidth =
        paletteRight ? WidestOf(sizes, {kToolNavi, kToolAlign, kToolControl, kToolPalette, kToolLayer})
                     : WidestOf(sizes, {kToolNavi, kToolAlign, kToolControl, kToolLayer});
    int32_t y = area.y;
    y = placeRight(kToolNavi, rightEdge, y);
    y = placeRight(kToolAlign, rightEdge, y);
    y = placeRight(kToolControl, rightEdge, y);
    if (paletteRight) y = placeRight(kToolPalette, rightEdge, y);
    stackFromBottom({kToolLayer}, rightEdge, y);

    // The middle column, right beside it.
    const int32_t middleRight = rightEdge - rightWidth - (rightWidth ? kGap : 0);
    const int32_t middleWidth =
        paletteRight
            ? WidestOf(sizes, {kToolColor, kToolBrushControl, kToolBrush, kToolObject})
            : WidestOf(sizes, {kToolColor, kToolPalette, kToolBrushControl, kToolBrush, kToolObject});
    y = area.y;
    y = placeRight(kToolColor, middleRight, y);
    if (!paletteRight) y = placeRight(kToolPalette, middleRight, y);
    stackFromBottom({kToolObject, kToolBrush, kToolBrushControl}, middleRight, y);

    // The tool palette left of the widest window of the middle column.
    const int32_t leftRight = middleRight - middleWidth - (middleWidth ? kGap : 0);
    placeRight(kToolToolbar, leftRight, area.y);
    const int32_t freeRight = leftRight - (present(kToolToolbar) ? sizes[kToolToolbar].width + kGap : 0);
    out.free = NRECT(area.x, area.y, std::max(0, freeRight - area.x), area.height);
    return out;
}

}  // namespace tavu
