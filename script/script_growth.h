// What the document functions of a script make the program hold, weighed before each call makes it:
// the tiles a call may make in an image (a layer's, with the reduced levels and the copy of the
// active layer that follow them, or an offscreen image's), the layers, undo steps and documents it
// makes, and the work it holds while it runs. A call that would go beyond what the program can
// still have changes nothing: it fails with the memory message as the script's error, the run stops,
// and the command that ran the script is taken back whole (script_runner.h).
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

// Throws std::bad_alloc, the refusal noted for the run (CMangaScriptBuffer::memoryRefusal), unless
// the run's document may keep `grows` bytes more and hold `passing` beside them while the call runs.
// A call that gives the document a canvas of another size names it (canvasWidth x canvasHeight).
void RequireScriptRoom(int64_t grows, int64_t passing, int64_t canvasWidth = 0, int64_t canvasHeight = 0);

// The same for a call that writes into the rectangle of the image (its own pixels): the absent tiles
// of the image there, and `work` beside them.
void RequireImageRoom(const CImageTile32& image, const NRECT& rect, int64_t work = 0);
void RequireImageRoom(const CImageTile8& image, const NRECT& rect, int64_t work = 0);
void RequireImageRoom(const CImageTile1& image, const NRECT& rect, int64_t work = 0);
// The whole image.
template <class TTiles>
void RequireWholeImageRoom(const TTiles& image, int64_t work = 0) {
    RequireImageRoom(image, NRECT(0, 0, int32_t(image.width), int32_t(image.height)), work);
}

}  // namespace tavu
