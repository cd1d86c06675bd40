// The line renderer of 3D scenes: the one entry point through which the vector-object renderer
// and the 3D editor's view draw a scene, and its two per-object steps.
//
// Into the line image go a horizon, the edges of every visible object (2 pixels wide, a mesh's
// 1), the division lines of the quadrilateral faces of the primitives and, for the selected
// object, the edit handles; into the shadow image, of the same size, each object's shadow on
// the ground y = 0 is filled in black (grey when faded). No face is filled in the line image and
// there is no depth buffer: the stage planes are drawn first, then the objects from the farthest
// to the nearest, and back faces are hidden only when the scene culls them.
//
// The callers clear the line image to white and the shadow image to 0xffff0000 (the colour of
// "no shadow"), set the scene's recordGuides and fadeUnselected, render, and then blend the shadow
// image over the line image keyed on 0xffff0000 at opacity 16, so shadows show light grey.
#pragma once

#include "image/image32.h"
#include "image/rect.h"
#include "scene3d/scene3d.h"

namespace tavu {

// The whole scene with the camera's picture placed at rect (x, y, width, height in image pixels;
// it may reach beyond the images). With recordGuides set it first empties the scene's guide
// lists and refills them from the selected object's quadrilateral faces, in image coordinates.
// Nothing happens without an object list.
void RenderScene3D(CScene3D& scene, CImage32& lines, CImage32& shadows, const NRECT& rect);
// The lines of one object (nothing for a camera or a hidden object).
void DrawObject3D(CScene3D& scene, CImage32* lines, const NRECT& rect, const CObject3D& object, bool selected);
// The shadow of one object (nothing for a camera, a hidden object or a stage plane).
void DrawShadow3D(CScene3D& scene, CImage32* shadows, const NRECT& rect, const CObject3D& object, bool selected);

}  // namespace tavu
