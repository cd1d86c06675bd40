/*
 * Pairs each rotation with its opposite: quarter turns swap codes, the others undo themselves.
 */
#include "document/canvas_rotation_undo.h"

namespace tavu {

const TCanvasRotationUndo kCanvasRotationUndo[kCanvasRotationCount] = {
    {"Rotate (Right)", 1, 0},  {"Rotate (Left)", 0, 1},        {"Rotate (180deg)", 4, 4},
    {"Rotate (Mirror)", 2, 2}, {"Rotate (Upside Down)", 3, 3},
};

}  // namespace tavu
