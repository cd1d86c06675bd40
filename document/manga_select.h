// A selection: the region of the canvas that editing commands, filters and brushes are confined
// to, held as an 8-bit mask of the canvas size (0 outside, 255 fully inside, values between partly
// selected), with reduced levels for drawing at small zooms, a small preview, the marching-ants
// outline and a change mark. The selection commands change the mask and then run the document's
// selection notifications, which call the maintenance operations below.
#pragma once

#include <cstdint>

#include "document/ants.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/progress.h"

namespace tavu {

class CMangaEngine;

class CMangaSelect {
public:
    // What the mask holds, written by the commands that change it.
    static constexpr uint8_t kShapeNone = 0;
    static constexpr uint8_t kShapeRect = 1;   // one axis-aligned rectangle
    static constexpr uint8_t kShapeOther = 2;  // any other mask
    static constexpr uint8_t kShapeAll = 3;    // the whole canvas
    // The preview is the mask fitted into a box of this side.
    static constexpr int32_t kPreviewBox = 50;

    // The document, set when the selection is added to it.
    CMangaEngine* owner = nullptr;
    // Canvas-sized; an absent tile is all 0.
    CImageTile8 mask;
    // Level 0 is the mask itself; levels 1 to 7 are owned.
    CMangaMipmap8 mipmap;
    CImage8 preview;
    CMangaAnts ants;
    // What the mask holds; every operation that changes the mask or the canvas keeps it true.
    uint8_t shapeKind = kShapeNone;
    // Set by every selection notification; the main window clears it once it has refreshed the
    // memory figure some seconds after the change.
    uint8_t changed = 0;
    uint32_t changeTime = 0;

    CMangaSelect();
    // Destroys the mask with its tiles, the reduced levels, the preview and the outline.
    ~CMangaSelect();
    CMangaSelect(const CMangaSelect&) = delete;
    CMangaSelect& operator=(const CMangaSelect&) = delete;

    // Scales the mask to a new canvas size (area average) and rebuilds levels, preview and outline.
    void Resample(int32_t width, int32_t height, TProgressCallback progress);
    // Crops or extends the mask to the rectangle of the old canvas: what lies outside is dropped,
    // new area is unselected. Levels, preview and outline are rebuilt.
    void ResizeCanvas(int32_t x, int32_t y, int32_t width, int32_t height);
    // Deletes every mask tile, empties the reduced levels and the preview and frees the outline.
    void Clear();
    // After the mask was reshaped with the canvas (scaled, cropped, extended, turned, mirrored) or
    // moved: the state byte made true to the mask again, since undo records store it and restore a
    // whole-canvas state by filling the whole mask. An empty mask selects nothing; a whole-canvas
    // or rectangle state over a mask that is no longer that becomes the rectangle state when the
    // mask is one fully selected rectangle, else the state of any other mask.
    void KeepShapeTrueToMask();
    // Nothing is selected: no pixel of the mask is above 0. Tiles may be present and all 0 (an
    // inverted whole-canvas selection keeps its tiles), so presence of tiles is not the test.
    bool IsEmpty() const;
    // Whether the state byte says what the mask holds: nothing for state 0, one rectangle of 255
    // for state 1, 255 over the whole canvas for state 3; state 2 stands for any mask.
    bool IsShapeTrueToMask() const;

    // The preview takes the mask's size fitted into 50 x 50.
    void ResizePreview();
    void UpdatePreview();
    // Redraws the part of the preview that shows the mask rectangle (nearest pixels).
    void UpdatePreviewRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void ClearPreview() { preview.Fill(0); }

    // Every reduced level rebuilt from the mask, then the preview.
    void RebuildLevels();
    // After an edit inside a rectangle: the reduced levels and the preview over the rectangle
    // widened to whole tiles.
    void UpdateRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // After an edit of the whole mask whose content lies inside the rectangle: levels and preview
    // emptied, then rebuilt over the rectangle widened to whole tiles.
    void RebuildWithin(int32_t x, int32_t y, int32_t width, int32_t height);
    // After the mask was emptied: no reduced tiles and a preview of 0.
    void ClearLevels();
    // After the mask was filled with 255: every reduced level and the preview filled with 255.
    void FillLevels();

    void MarkChanged();
    uint8_t IsChanged() const { return changed; }
    void SetChanged(uint8_t value) { changed = value; }
    uint32_t GetChangeTime() const { return changeTime; }
    // Bytes held by the tiles of the mask and of its reduced levels, 16384 per tile.
    int64_t GetMemoryUsage() const;
};

}  // namespace tavu
