// What a change of the whole canvas holds, found before anything changes, as the change makes it:
// resampling and a new canvas size rebuild each layer's pixels in a grid of the new size beside a
// copy of them, one layer after the other; a turn or a mirror builds each layer's turned grid beside
// it; the reduced levels and the selections follow, and the document's copy of its active layer is
// made again at the end. The tiles each layer comes to hold are those its pixels land on
// (document/tile_landing.h), so a page that fills its grid and one that holds a small drawing are
// each weighed as they will be.
#pragma once

#include <cstdint>

#include "document/document_growth.h"
#include "image/rect.h"

namespace tavu {

class CMangaEngine;

// What flattening the layers of the document holds beside the picture it makes: the band of 32-bit
// tiles across the canvas that the layers are composed into (CMangaEngine::FlattenToTiles32), and
// the band images its vector layers' objects are drawn into.
TMemoryUse FlattenBandUse(const CMangaEngine& doc);

// A change of the canvas and every layer and selection with it.
struct TCanvasChange {
    enum TKind { kResample, kReframe, kTurn };
    TKind kind = kResample;
    // The canvas afterwards.
    int64_t width = 0, height = 0;
    // kReframe: the new canvas's top-left corner on the old canvas.
    int32_t x = 0, y = 0;
    // kTurn: 0 a quarter clockwise, 1 counter-clockwise, 2 left to right, 3 upside down, 4 a half turn.
    int32_t turn = 0;
};

// The pixels resampled to a canvas of width x height.
TCanvasChange ResampledCanvas(int64_t width, int64_t height);
// The canvas cut or extended to the rectangle of the old canvas (it may reach beyond it).
TCanvasChange ReframedCanvas(const NRECT& rect);
// The canvas turned (the kinds of CMangaEngine::RotateCanvas).
TCanvasChange TurnedCanvas(const CMangaEngine& doc, int32_t turn);

// What the change holds beside the document, the step's snapshot `kept` (made first) included.
CGrowthCourse CanvasChangeCourse(const CMangaEngine& doc, const TCanvasChange& change, int64_t kept);
// Whether the document may go through the change, keeping `kept` more in its step. Tells the user
// when it refuses.
bool AllowCanvasGrowth(const CMangaEngine& doc, const TCanvasChange& change, int64_t kept);

}  // namespace tavu
