// Where the tool windows go when they are laid out afresh (a first start, Window > reset
// positions): in columns along the right edge of the main window, below its menu bar, so that no
// two of them overlap, and the area left of the columns for the document windows.
// The windows that belong together stand together, each group from the top of a column of its own
// and on in the next column where the area is too low: the navigator, the snap window, the tool
// options and the layer window; the colour window, the palettes, the brush size window, the brush
// window and the object window; the tool palette. Where taking the tallest windows first, each into
// the first column with room, needs fewer columns (a low screen), the windows go that way instead,
// leaving the documents more width. A window that finds no room and no width for a column of its
// own goes under the shortest column, past the bottom of the area, still apart from the others.
#pragma once

#include <cstdint>

#include "app/tool_windows.h"
#include "image/rect.h"

namespace tavu {

struct TToolWindowLayout {
    // Outer rectangles (frames included) in screen pixels, by slot; an absent window keeps an
    // empty rectangle.
    NRECT windows[kToolWindowCount];
    // What the columns leave free at the left of the area.
    NRECT free;
};

// area: the part of the screen the columns stand in (below the main window's menu bar, above its
// status bar). sizes: each window's outer width and height by slot (width 0 for an absent window).
TToolWindowLayout LayOutToolWindows(const NRECT& area, const NRECT sizes[kToolWindowCount]);

}  // namespace tavu
