// Where the tool windows go when they are laid out afresh (a first start, Window > reset
// positions): three columns along the right edge of the main window, so that no two of them
// overlap, and the area left of them for the document windows.
//   right column: the navigator at the top, the snap window and the tool options under it, the
//                 layer window at the bottom;
//   middle column: the colour window and the palettes at the top, the object window at the bottom
//                  with the brush window and the brush size window stacked above it;
//   left column: the tool palette at the top.
// When the middle column is too tall for the area the palettes move under the tool options; a
// column that still does not fit keeps its windows apart and lets the lowest run past the bottom.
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
