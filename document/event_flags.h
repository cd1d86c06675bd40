// Event flags: the word of bits that undo and redo, the input controller, view operations and most
// panel commands answer, each bit naming a window that is now stale. The main window turns the word
// into refreshes (TMainForm::ApplyEventFlags): the canvas steps first, and only while a document
// window is active, then the tool windows. Producers combine bits freely; every window is
// refreshed at most once per bit. Bits above the 23 named here are ignored.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int32_t kEventLayerList = 0x1;          // redraw the layer list and its controls
constexpr int32_t kEventObjectList = 0x2;         // redraw the object list, caption and menus
constexpr int32_t kEventBrushSize = 0x4;          // the brush size window follows the current brush
constexpr int32_t kEventColorRedraw = 0x8;        // redraw the colour window
constexpr int32_t kEventNaviRedraw = 0x10;        // redraw the navigator view
constexpr int32_t kEventNaviLayout = 0x20;        // lay the navigator out again
constexpr int32_t kEventSnapPanel = 0x40;         // refresh the snap window
constexpr int32_t kEventObjectLayout = 0x80;      // lay the object window out and redraw it
constexpr int32_t kEventCanvasRedraw = 0x100;     // redraw the active canvas
constexpr int32_t kEventCanvasLayout = 0x200;     // lay the active canvas window out
constexpr int32_t kEventBrushWindow = 0x400;      // lay the brush window out and repaint its view
constexpr int32_t kEventLayerLayout = 0x800;      // lay the layer window out and update its controls
constexpr int32_t kEventForeColor = 0x1000;       // the colour window's picker follows the foreground colour
constexpr int32_t kEventStrokeAnalyzer = 0x2000;  // lay the stroke analysis window out, when shown
constexpr int32_t kEventFillerList = 0x4000;      // redraw the fill list of the current object
constexpr int32_t kEventFillerLayout = 0x8000;    // lay the fill-list window out
constexpr int32_t kEventToolPalette = 0x10000;    // repaint the tool palette and the tool options
constexpr int32_t kEventCurrentTool = 0x20000;    // re-apply the current tool; the brush window follows it
constexpr int32_t kEventColorRange = 0x40000;     // show the colour range window and rebuild its preview
constexpr int32_t kEventToolOptions = 0x80000;    // refresh the tool options panels
constexpr int32_t kEventLayerFollow = 0x100000;   // canvas: the layer list scrolls to the active layer
constexpr int32_t kEventViewLayout = 0x200000;    // canvas: the view recomputes scroll ranges and positions
constexpr int32_t kEventLayerPreview = 0x400000;  // canvas: draw the highlighted layer over the canvas

}  // namespace tavu
