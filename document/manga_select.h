// A selection mask of the canvas: 0 outside, 255 fully inside, values between partly selected.
#pragma once

#include <cstdint>

#include "image/image8.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"

namespace tavu {

class CMangaEngine;

class CMangaSelect {
public:
    // The document; not owned; set when the document adds the selection.
    CMangaEngine* owner = nullptr;
    CImageTile8 mask;
    // Reduced levels of the mask, for drawing it at small zooms; level 0 is the mask itself.
    CMangaMipmap8 mipmap;
    // The mask reduced into a 50 x 50 box keeping its aspect ratio.
    CImage8 preview;
    // 0 nothing, 1 one axis-aligned rectangle, 2 any other mask, 3 the whole canvas.
    uint8_t state = 0;
    // Change mark and the millisecond clock when it was last set.
    uint8_t changed = 0;
    uint32_t changeTime = 0;

    CMangaSelect();
    // Destroys the mask with its tiles and the reduced levels.
    ~CMangaSelect();
    CMangaSelect(const CMangaSelect&) = delete;
    CMangaSelect& operator=(const CMangaSelect&) = delete;

    // Every mask tile deleted, reduced levels emptied, state 0.
    void Clear();
    // The preview sized to the mask fitted into 50 x 50.
    void ResizePreview();
    void ClearPreview();
    // Reduced levels and preview from the whole mask.
    void RebuildLevels();
    // After an edit inside a rectangle (canvas coordinates).
    void UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // After an edit of the whole mask whose content lies inside the rectangle.
    void RebuildWithin(int32_t x, int32_t y, int32_t w, int32_t h);
    // After the mask was emptied: reduced levels and preview 0.
    void ClearLevels();
    // After the mask was filled with 255: reduced levels and preview 255.
    void FillLevels();

    void MarkChanged();
    uint8_t IsChanged() const { return changed; }
    void SetChanged(uint8_t value) { changed = value; }
    uint32_t GetChangeTime() const { return changeTime; }
    // 16384 bytes per tile of the mask and of each reduced level.
    int64_t GetMemoryUsage() const;
};

}  // namespace tavu
