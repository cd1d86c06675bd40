// What a command that paints a rectangle of the active raster layer at once (a fill, a gradient, a
// texture, a cut) holds: its undo step, the layer's tiles under the rectangle packed, and, when it
// paints, the tiles the layer lacks there with their levels and the document's copy of them. Weighed
// before the step is recorded (document/document_growth.h).
#pragma once

#include <cstdint>

#include "document/layer_memory.h"
#include "image/image_tile.h"
#include "image/rect.h"
#include "support/memory_budget.h"

namespace tavu {

class CMangaEvent;
class CMangaLayer;

// True when the program may hold that, and `besides` more that the command makes (a cut's picture
// on the clipboard); otherwise false, the user told. The step keeps the tiles under `recorded`, the
// command paints `painted` (none when null); both in layer coordinates.
bool AllowRectPaint(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                    const NRECT* painted, int64_t besides = 0);
// The same for a command that paints through a canvas-sized coverage (a selection, a bucket's area,
// a border's band) within `painted`: it makes tiles only under the coverage's pixels above 0, not
// over the whole rectangle its tiles span.
bool AllowCoveragePaint(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                        const NRECT& painted, const CImageTile8& coverage);
// The same for a command that changes the layer's drawing as a whole (grows or shrinks it) so that
// it comes to hold the tiles `made` counts, its levels among them, holding `work` beside them
// while it runs.
bool AllowDrawingChange(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                        const TTileCounts& made, const TMemoryUse& work);

}  // namespace tavu
