// The outline geometry of a vector object for one drawing. Every drawing of an object starts by
// rebuilding its caches for the target and the render parameters of that drawing:
//
// - shapePoints: the one polygon the renderer fills (rectangles, ellipses, polygons, lines and
//   brush strokes), in target pixels;
// - shape: the two rings of a panel frame's border (ring 0 the inner edge, ring 1 the frame's
//   own polygon), in target pixels;
// - outline: the editing outline in canvas pixels, moved by the live drag offset: the eight
//   handles of a box closed into a ring, or the vertices of a point-list object; only drawings
//   for the canvas view (viewFlag) rebuild it.
//
// A drawing for the view also keeps its polygon in viewShapePoints, the cache object picking
// reads, so thumbnails, previews and composites drawn in between cannot change what a click hits.
#pragma once

#include <vector>

#include "image/image32.h"
#include "image/vector2.h"

namespace tavu {

class CMangaVector;
struct TRenderParams;

// Rebuilds the caches of the object for a drawing into the target (only its size is read). True,
// except for a turned brush stroke that lies wholly above or below the target: then nothing is
// built, not even the editing outline. Geometry that is not finite is left out, never drawn.
bool BuildObjectGeometry(CMangaVector& object, const CImage32& target, const TRenderParams& params);

// The renderer's ring around the picture it drew for a placed image or a text, in target pixels:
// the corners and edge middles from the top-left corner clockwise and the top-left corner again,
// appended to shapePoints and, in a drawing for the view, to viewShapePoints.
void AppendDrawnRectangle(CMangaVector& object, const TRenderParams& params, double x, double y, double w,
                          double h);

// The width factor of every point of a brush stroke's outline: the pen pressures, or 1 throughout
// when the width does not follow the pressure; a sharp corner between two smooth points gets 0,
// so the stroke narrows to a point there. corners holds one flag per point (ignored otherwise).
std::vector<double> StrokeOutlineWidths(const std::vector<double>& pressures,
                                        const std::vector<bool>& corners, bool pressureWidth);

}  // namespace tavu
