// What a command that changes the active selection holds: its undo step (the mask's tiles under the
// recorded rectangle, packed as the history packs them), the mask grown to the tiles it will hold
// with its levels and the document's copy of it, and what the command holds beside them while it
// works. Weighed before the step is recorded (document/document_growth.h).
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/rect.h"
#include "support/memory_budget.h"

namespace tavu {

class CMangaEvent;
class CMangaSelect;

// The tiles of a grid of 128-pixel tiles that the rectangle meets, clipped to width x height.
int64_t TilesMet(const NRECT& rect, int64_t width, int64_t height);

// True when the program may hold the step recording `recorded` of the selection's mask, the mask
// holding `tilesAfter` tiles afterwards, and `passing` more for a while; otherwise false, the user
// told. `givenFirst` is given back once the mask is made and before the document's copy of it is
// (a mask the selection takes over).
bool AllowSelectionStep(CMangaEvent& controller, const CMangaSelect& select, const NRECT& recorded,
                        int64_t tilesAfter, const TMemoryUse& passing = {}, const TMemoryUse& givenFirst = {});

// What growing (dilate) or shrinking the mask by r pixels (image/mask_morphology.h) holds for a while
// beside the mask as it becomes (`made` tiles at most): the grid of its first pass, the lines of its
// passes, and the new mask's tiles that stand beside the old mask's until they take its place.
TMemoryUse MaskMorphologyUse(const CImageTile8& mask, int32_t r, bool dilate, int64_t* made);

}  // namespace tavu
