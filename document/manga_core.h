// The document-wide values of one open document (name, canvas size, resolution, counters, save
// bookkeeping) and the canvas-sized working grids that the brush engine, the undo recorder and
// the selection commands share.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "image/image_tile.h"
#include "vector/object_canvas.h"

namespace tavu {

class CMangaSystem;

// Canvas sides are 1 to 32760 pixels.
constexpr int32_t kMaxCanvasSide = 32760;

// Values below 1 become 1, values above 32760 become 32760.
void ClampCanvasSize(int32_t& width, int32_t& height);

// The canvas size, resolution and snap settings are what the document's objects see of it.
class CMangaCore : public CObjectCanvas {
public:
    // The application's settings record; not owned.
    CMangaSystem* system;
    // Unsaved changes exist; the native writer clears it after a save.
    bool modified = false;
    // Display name, or the file path once opened or saved; Shift-JIS.
    std::string name = "Untitled";
    // Seconds since 1970 of the first save; 0 until then.
    int32_t createTime = 0;
    // Save revision.
    int32_t rev = 0;
    // Grows with every new layer; new layers take its value as id and in their default name.
    int32_t layerCount = 0;
    // The navigator's picture, and the whole document rendered at reducedScale.
    CImage32 naviImage;
    CImage32 reducedImage;
    double reducedScale = 0.25;
    // Scratch grids of the brush engine, canvas size.
    CImageTile8 workMaskA;
    CImageTile8 workMaskB;
    CImageTile32 workColor;
    // The active selection's mask as it was, canvas coordinates.
    CImageTile8 selectCopy;
    // Per-stroke accumulation, sized like the active layer.
    CImageTile32 strokeBuffer32;
    CImageTile8 strokeBuffer8;
    // Working mask of the colour-range selection, canvas size.
    CImageTile8 rangeMask;

    CMangaCore(CMangaAlign* alignSettings, CMangaSystem* settings);
    virtual ~CMangaCore();
    CMangaCore(const CMangaCore&) = delete;
    CMangaCore& operator=(const CMangaCore&) = delete;

    // modified, name, createTime, rev, width and height (as stored), dpi and layerCount.
    void CopyProperties(const CMangaCore& source);

    std::string GetName() const { return name; }

protected:
    // The active layer's pixels as they were before the edit under way, in layer coordinates;
    // only the copy of the active layer's depth holds tiles. The document hands them out
    // (CMangaEngine::ActiveCopy32 and the others), making them first when they are still to be made.
    CImageTile32 activeCopy32_;
    CImageTile8 activeCopy8_;
    CImageTile1 activeCopy1_;
    // The copy of the active layer is still to be made from it.
    bool activeCopyPending_ = false;
};

}  // namespace tavu
