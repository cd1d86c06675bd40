// What the main window does with the layer and navigator windows as a whole: on the event flags that
// commands and the canvas answer, on its timers, when another document window becomes active, from
// the Window menu and when it closes.
#pragma once

#include <cstdint>

namespace tavu {

// The canvas steps (kEventLayerPreview, kEventLayerFollow) and the window steps (kEventLayerList,
// kEventLayerLayout, kEventNaviRedraw, kEventNaviLayout) of the event flags.
void ApplyLayerPanelCanvasFlags(uint32_t flags);
void ApplyLayerPanelFlags(uint32_t flags);
// The panels named by the command host's bits (kPanelNaviResize and the like).
void RefreshLayerPanels(uint32_t panels);
// Another document window became active (or the last one closed): both windows show its document.
void LayerPanelsFollowActiveDocument();
// Every 50 ms: the navigator picture follows edits; the memory readout. Only shown: a tick that runs
// out of memory is dropped without a word (platform/paint_scope.h).
void LayerPanelsWatch();
// Every 100 ms: the layer window's cursor and hover. Only shown, as LayerPanelsWatch.
void TrackLayerPanelPointers();
// The layer window previews a layer over the canvas (keys in the canvas are ignored meanwhile).
bool IsLayerHighlighted();
void EndLayerPreview();
void SaveLayerPanels();

}  // namespace tavu
