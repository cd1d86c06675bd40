// Where the tool windows go when they are laid out afresh (a first start, Window > reset
// positions): in columns along the right edge of the main window, below its menu bar, so that no
// two of them overlap, and the area left of the columns for the document windows.
// The windows that belong together stand together, each group from the top of a column of its own
// and on in the next column where the area is too low: the navigator, the snap window, the tool
// options and the layer window; the colour window, the palettes, the brush size window, the brush
// window and the object window; the tool palette. Where taking the tallest windows first, each into
// the first column with room, needs fewer columns (a low screen), the windows go that way instead,
// leaving the documents more width. On a screen too small for them all, the windows that the user may
// size are made lower, the tallest first, as far as they may go; a window that still finds no room and
// no width for a column of its own goes under the shortest column, past the bottom of the area, still
// apart from the others.
#pragma once

#include <cstdint>

#include "app/tool_windows.h"
#include "image/rect.h"

namespace tavu {

// How low a tool window that the user may size is made at most, on a screen too small for them all:
// its title, its controls and a few lines of what it lists stay in sight.
constexpr int32_t kLowestToolWindow = 120;

struct TToolWindowLayout {
    // Outer rectangles (frames included) in screen pixels, by slot, at the sizes the windows are to
    // take; an absent window keeps an empty rectangle.
    NRECT windows[kToolWindowCount];
    // What the columns leave free at the left of the area.
    NRECT free;
};

// area: the part of the screen the columns stand in (below the main window's menu bar, above its
// status bar). sizes: each window's outer width and height by slot (width 0 for an absent window).
// lowest: the outer height each window may be made as low as, by slot (none: no window is made lower).
TToolWindowLayout LayOutToolWindows(const NRECT& area, const NRECT sizes[kToolWindowCount],
                                    const int32_t* lowest = nullptr);

}  // namespace tavu
