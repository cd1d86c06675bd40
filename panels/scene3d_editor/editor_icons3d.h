// The small pictures of the 3D scene editor, drawn here: the X, Y and Z handles the scene puts on
// the selected object's edges (on the key colour opaque blue, which the renderer leaves out), the
// list's type icons and the three tool icons.
#pragma once

#include <cstdint>

#include "image/image32.h"

namespace tavu {

// 0 X (16 x 15), 1 Y (15 x 20), 2 Z (13 x 15).
void DrawAxisIcon3D(CImage32& icon, int32_t axis);
// 12 x 12; 0 camera, 1 box, 2 plane, 3 roof, 4 stairway, 5 mesh.
void DrawTypeIcon3D(CImage32& icon, int32_t slot);
// 24 x 20; 0 select, 1 move, 2 rotate.
void DrawToolIcon3D(CImage32& icon, int32_t tool);

}  // namespace tavu
