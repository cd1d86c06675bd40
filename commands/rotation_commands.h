// Turning pixels by fixed or free angles: the whole canvas (every layer and selection) from the
// main window's Edit menu, and the active raster layer alone from the layer window's Edit menu.
// The menu forms work on the active document window of the installed command host.
#pragma once

#include <cstdint>

namespace tavu {

class CCommandHost;
class CMangaEvent;

// Command codes of the canvas: 0 a quarter turn clockwise, 1 counter-clockwise, 2 mirror left to
// right, 3 flip upside down, 4 a half turn.
void CmdRotateCanvas(int32_t code);
// The active raster layer: 0 a quarter turn clockwise, 1 counter-clockwise, 2 a half turn.
void RotateActiveLayer(int32_t code);
// The rotate-by-angle dialog, then the active layer turned by its angle.
void CmdRotateLayerByAngle();

// The steps after the menu or the dialog, for a given window.
void RotateCanvasOf(CCommandHost& host, CMangaEvent& controller, int32_t code);
void RotateLayerQuarter(CCommandHost& host, CMangaEvent& controller, int32_t code);
// angle in radians (negative turns clockwise); nothing for exactly 0.
void RotateLayerByAngle(CCommandHost& host, CMangaEvent& controller, double angle, bool highQuality);

// The undo code recorded for a canvas command code (the canvas-rotation undo row); -1 out of range.
int32_t CanvasRotationUndoCode(int32_t code);

}  // namespace tavu
