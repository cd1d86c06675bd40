// Changes of a whole layer's geometry or depth: scaling, free rotation and reduction to a smaller
// depth (the moves and crops are members of the layer). None records undo steps; the callers do.
#pragma once

#include "document/manga_layer.h"
#include "image/progress.h"

namespace tavu {

// Scales the layer by (sx, sy): raster pixels by area average (nearest when enlarging twofold or
// more), offsets scaled, objects scaled about the canvas origin. With exact the grid takes the
// scaled size; without it a reduction keeps the grid's size with the content in its top-left part.
void ResampleLayer(CMangaLayer* layer, double sx, double sy, bool exact, TProgressCallback progress);
// Turns a raster layer about its centre into a grid large enough for the turned content, then
// re-frames it (Offset(0, 0)): each new pixel shows the source at its offset from the centre
// turned by the angle (radians). Antialias samples
// bilinearly, except at exact quarter and half turns. Vector layers are left alone.
void RotateLayer(CMangaLayer* layer, double angle, bool antialias, TProgressCallback progress);
// A 32-bit layer of one visible colour becomes 1-bit (all visible pixels opaque) or 8-bit (levels
// from the alphas) in that colour; an 8-bit layer of levels 0 and 255 only becomes 1-bit. True
// when the kind was reduced; anything else is left untouched.
bool ReduceLayerDepth(CMangaLayer* layer);

}  // namespace tavu
