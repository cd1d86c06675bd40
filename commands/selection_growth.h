// What a command that changes the active selection holds: its undo step (the mask's tiles under the
// recorded rectangle, packed as the history packs them), the mask grown to the tiles it will hold
// with its levels and the document's copy of it, and what the command holds beside them while it
// works. Weighed before the step is recorded (document/document_growth.h).
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

class CMangaEvent;
class CMangaSelect;

// The tiles of a grid of 128-pixel tiles that the rectangle meets, clipped to width x height.
int64_t TilesMet(const NRECT& rect, int64_t width, int64_t height);

// True when the program may hold the step recording `recorded` of the selection's mask, the mask
// holding `tilesAfter` tiles afterwards, and `passing` more for a while; otherwise false, the user
// told.
bool AllowSelectionStep(CMangaEvent& controller, const CMangaSelect& select, const NRECT& recorded,
                        int64_t tilesAfter, int64_t passing = 0);

}  // namespace tavu
