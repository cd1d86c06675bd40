// What a command that paints a rectangle of the active raster layer at once (a fill, a gradient, a
// texture, a cut) holds: its undo step, the layer's tiles under the rectangle packed, and, when it
// paints, the tiles the layer lacks there with their levels and the document's copy of them. Weighed
// before the step is recorded (document/document_growth.h).
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

class CMangaEvent;
class CMangaLayer;

// True when the program may hold that, and `besides` more that the command makes (a cut's picture
// on the clipboard); otherwise false, the user told. The step keeps the tiles under `recorded`, the
// command paints `painted` (none when null); both in layer coordinates.
bool AllowRectPaint(CMangaEvent& controller, const CMangaLayer& layer, const NRECT& recorded,
                    const NRECT* painted, int64_t besides = 0);

}  // namespace tavu
