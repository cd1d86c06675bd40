// Event flags: the word of bits that undo and redo, the input controller and view operations
// answer, and that the main window turns into refreshes of its tool windows and the canvas.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int32_t kEventLayerList = 0x1;        // layer list redraw
constexpr int32_t kEventObjectList = 0x2;       // object list redraw
constexpr int32_t kEventNaviRedraw = 0x10;      // navigator redraw
constexpr int32_t kEventNaviLayout = 0x20;      // navigator re-layout
constexpr int32_t kEventSnapWindow = 0x40;      // snap window refresh
constexpr int32_t kEventObjectLayout = 0x80;    // object window re-layout
constexpr int32_t kEventCanvasRedraw = 0x100;   // active canvas redraw
constexpr int32_t kEventCanvasLayout = 0x200;   // active canvas re-layout
constexpr int32_t kEventLayerLayout = 0x800;    // layer window re-layout
constexpr int32_t kEventFillerLayout = 0x8000;  // object fill window re-layout

}  // namespace tavu
