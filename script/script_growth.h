// What the document functions of a script make the program hold, weighed before each call makes it:
// the tiles a call may make in an image (a layer's, with the reduced levels and the copy of the
// active layer that follow them, or an offscreen image's), the layers, undo steps and documents it
// makes, and the work it holds while it runs. A call that would go beyond what the program can
// still have changes nothing, and the refusal is noted for the run (CMangaScriptBuffer::
// memoryRefusal). A call that makes a layer or an image the script can look for afterwards answers
// the refusal as it answers a limit: nothing made, no results, and the script goes on. Any other
// call fails with the memory message as the script's error, the run stops, and the command that
// ran the script is taken back whole (script_runner.h).
#pragma once

#include <cstdint>
#include <new>

#include "document/document_growth.h"
#include "image/image_tile.h"
#include "image/rect.h"

namespace tavu {

// Whether the run's document may keep `grows` bytes more and hold `passing` beside them while the
// call runs. False, the refusal noted, when it may not.
bool ScriptMayGrow(int64_t grows, int64_t passing);
// The same of a call weighed as a course of what it takes and gives back (document/document_growth.h).
bool ScriptCourseMayGrow(CGrowthCourse course);
// The same of a layer added to the run's document: the new layer, empty, is the active one when
// the run ends.
bool ScriptLayerAddMayGrow(CGrowthCourse course);
// The same of an offscreen image of bitsPerPixel, width x height, made to hold `tiles` tiles: it
// goes with the run, held beside the document while the run lasts.
bool OffscreenMayGrow(int bitsPerPixel, int64_t width, int64_t height, int64_t tiles);
// The same for a call that writes into the rectangle of the image (its own pixels): the absent tiles
// of the image there, and `work` beside them.
bool ImageMayGrow(const CImageTile32& image, const NRECT& rect, int64_t work = 0);
bool ImageMayGrow(const CImageTile8& image, const NRECT& rect, int64_t work = 0);
bool ImageMayGrow(const CImageTile1& image, const NRECT& rect, int64_t work = 0);

// What the calls below throw when refused: memory that ran out, whose message the run ends with.
class CScriptRoomRefused : public std::bad_alloc {};

// The same, throwing CScriptRoomRefused when refused: the run stops.
void RequireScriptCourse(CGrowthCourse course);
void RequireScriptRoom(int64_t grows, int64_t passing);
void RequireImageRoom(const CImageTile32& image, const NRECT& rect, int64_t work = 0);
// The same of work that holds tiles of its own (TMemoryUse), counted as the tile memory takes them.
void RequireImageRoom(const CImageTile32& image, const NRECT& rect, const TMemoryUse& work);
void RequireImageRoom(const CImageTile8& image, const NRECT& rect, int64_t work = 0);
void RequireImageRoom(const CImageTile1& image, const NRECT& rect, int64_t work = 0);
// The whole image.
template <class TTiles>
void RequireWholeImageRoom(const TTiles& image, int64_t work = 0) {
    RequireImageRoom(image, NRECT(0, 0, int32_t(image.width), int32_t(image.height)), work);
}

}  // namespace tavu
