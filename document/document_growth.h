// A document grows only while the machine can hold it as it will be. What a command adds to a
// document (a layer, a copy of one, a pasted picture, a larger canvas) is weighed before anything
// changes, together with what saving the document in any form and opening it again hold beside it,
// against the memory the program can still have (platform/memory_room.h): whatever the program lets a
// document become, it can save, and open again on the same machine. A command that would go beyond is
// refused with "Not enough memory", the document as it was.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CMangaEngine;
class CMangaLayer;

// What the document holds, counted as an open of it counts (document/layer_memory.h): its canvas,
// every layer with the tiles it holds and their reduced levels, and the active layer's copy.
int64_t DocumentHeldBytes(const CMangaEngine& doc);
// One layer of it.
int64_t LayerHeldBytes(const CMangaLayer& layer);
// What the document will hold on a canvas of w x h: every raster layer in a grid of the canvas's size
// (its own when larger) holding its tiles times `areaScale` (1 when the pixels stay as they are, the
// ratio of the areas when they are resampled) and the row and column of tiles its content may come to
// straddle anew; *largestLayer the most one layer then holds, which the change holds twice while it
// makes it.
int64_t DocumentHeldBytesAt(const CMangaEngine& doc, int64_t width, int64_t height, double areaScale,
                            int64_t* largestLayer);
// A layer of the kind as large as the canvas, every tile of it painted: what a new layer may come
// to hold.
int64_t FullLayerBytes(uint8_t kind, int64_t canvasWidth, int64_t canvasHeight);
// The most that saving a document with this canvas in any form, or opening it again, holds beside
// the document at once: a PSD export of the page flattened holds the document of one 32-bit layer
// made of it (opening holds less: a PSD file's layer at 32 bits before it is kept at its own depth).
int64_t DocumentPassingBytes(int64_t canvasWidth, int64_t canvasHeight);

// Empty when the document may keep `grows` more bytes, holding `passing` more while it grows and
// still having room to be saved and opened again afterwards (on a canvas of the new size, which the
// command names when it changes it); otherwise "Not enough memory", the need in MB, and how much the
// program can still have.
std::string DocumentGrowthRefusal(const CMangaEngine& doc, int64_t grows, int64_t passing, int64_t canvasWidth = 0,
                                  int64_t canvasHeight = 0);
// The same, telling the user when it refuses: true when the command may go on.
bool AllowDocumentGrowth(const CMangaEngine& doc, int64_t grows, int64_t passing, int64_t canvasWidth = 0,
                         int64_t canvasHeight = 0);

}  // namespace tavu
