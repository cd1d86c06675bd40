// The one entry point that draws a 3D scene: the vector-object renderer and the 3D editor's view
// both go through it.
#pragma once

#include "image/image32.h"
#include "image/rect.h"
#include "scene3d/scene3d.h"

namespace tavu {

// Draws nothing yet: both images keep every pixel, so a 3D object shows as its white viewport.
// The drawing it stands for: the scene's objects through its camera as if the camera's picture
// were placed at viewport (x, y, width, height in image pixels; it may reach beyond the images,
// negative x and y shift the drawing left or up), the line work into lines and the filled marks
// of every object in dark colours into marks, which must have the size of lines; pixels not
// drawn keep their values. The scene's recordGuides and fadeUnselected switches are set by the
// caller beforehand.
void RenderScene3D(CScene3D& scene, CImage32& lines, CImage32& marks, const NRECT& viewport);

}  // namespace tavu
