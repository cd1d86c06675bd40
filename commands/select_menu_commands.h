// The Select menu entries that ask for an amount or a layer before they run a selection command,
// the selection display settings, the colour-range window, the cloud and sand patterns of the
// Filter menu, and the layer window's region commands (extend, shrink, homogenize) with their
// dialogs. Each works on the active document window of the installed command host.
#pragma once

#include <cstdint>

namespace tavu {

class CCommandHost;
class CMangaEvent;

void CmdExtendSelection();
void CmdShrinkSelection();
void CmdBlurSelection();
void CmdSelectionToRect();
void CmdDrawSelectionBorder();
// add: 0 replaces the selection, 1 adds to it. -1 names no layer.
void CmdLayerToSelection(int32_t layerIndex, uint8_t add);
// 0 cloud, 1 sand.
void CmdDrawPattern(int32_t kind);
// Select > display settings: the selection's emphasis and quick-mask colours.
void CmdSelectionDisplaySettings();
// The main window's answer to the colour-range event flag (kEventColorRange).
void ShowColorRangeWindow();
// The layer window's Edit menu: grow, shrink or homogenize the active layer's drawn area.
void CmdExtendLayerRegion();
void CmdShrinkLayerRegion();
// Homogenize takes the level the layer window's dialog asked for (at least 1 is used).
void CmdHomogenizeLayer(uint8_t level);

// The pattern fill after its question, for a given window (the seed is the caller's).
void DrawPattern(CCommandHost& host, CMangaEvent& controller, int32_t kind);

// Areas of at least this many pixels are confirmed before a pattern fill.
constexpr int64_t kLargePatternArea = 0x400000;

}  // namespace tavu
