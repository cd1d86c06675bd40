// The canvas rotations as undo steps record them: a rotation command records
// PushSimple(kUndoCanvasRotate, param, caption) with the parameter and caption of its row, and
// undo and redo turn the canvas by the row's codes (CMangaEngine::RotateCanvas: 0 right, 1 left,
// 2 mirror, 3 upside down, 4 half turn). The parameters are not in the order of those codes.
#pragma once

#include <cstdint>

namespace tavu {

struct TCanvasRotationUndo {
    const char* caption;
    int32_t undoCode;
    int32_t redoCode;
};

constexpr int32_t kCanvasRotationCount = 5;
// By parameter: 0 "Rotate (Right)", 1 "Rotate (Left)", 2 "Rotate (180deg)", 3 "Rotate (Mirror)",
// 4 "Rotate (Upside Down)".
extern const TCanvasRotationUndo kCanvasRotationUndo[kCanvasRotationCount];

}  // namespace tavu
