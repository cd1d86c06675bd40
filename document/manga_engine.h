// One open document: the core values and working grids, the layer stack (at most 256 layers,
// index 0 at the bottom), the selections (at most 16), the change rectangle of the navigator and
// the composite caches. The active layer is the current item of `layers`, the active selection
// the current item of `selects`.
//
// The private copies of the active layer and the active selection (activeCopy*, selectCopy)
// follow them: SetActiveLayer and the whole-layer and whole-selection notifications rebuild them,
// the rectangle notifications update them by rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/composite_options.h"
#include "document/manga_core.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/overlay_image.h"
#include "document/snap_data.h"
#include "image/class_array.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

class CMangaEngine : public CMangaCore {
public:
    static constexpr int32_t kMaxLayers = 256;
    static constexpr int32_t kMaxSelects = 16;
    static constexpr int32_t kMaxOverlays = 8;
    static constexpr int32_t kMaxObjects = 1024;

    // Set while the canvas is reshaped or a layer converted: redraws and timer work skip the
    // document meanwhile, although the progress window pumps messages.
    bool busy = false;
    // Flags: the layers selected in the layer window.
    class_array2<CMangaLayer, kMaxLayers> layers;
    class_array2<CMangaSelect, kMaxSelects> selects;
    // Canvas rectangles changed since the navigator last redrew; only grows in between.
    NRECT dirtyRect;
    // Lazily composited tiles and rows of the whole document.
    CImageTile32 compositeCache;
    uint32_t** rowCache = nullptr;
    int32_t rowCacheCount = 0;
    // Images drawn over all layers; owned.
    COverlayImage* overlays[kMaxOverlays] = {};
    int32_t overlayCount = 0;
    // Perspective snap guides.
    std::vector<CSnapData> snaps;
    // Event flags that changes of the document raised and that its window has not yet handed to
    // the windows they concern (whichever command, panel or script made the change).
    uint32_t raisedEvents = 0;

    // 10 x 10 at 600 dpi, no layers, no selections. A creator then calls InitCanvas, NewDocument
    // or CopyStructure.
    CMangaEngine(CMangaAlign* alignSettings, CMangaSystem* settings);
    ~CMangaEngine() override;

    // --- Simple members (manga_engine.cpp) ---

    // Marks the document modified and the active layer changed; the layer list's rows (memory,
    // object count, thumbnail) are then stale.
    void SetModified();
    void RaiseEvents(uint32_t flags) { raisedEvents |= flags; }
    // The raised flags, cleared.
    uint32_t TakeRaisedEvents() {
        const uint32_t flags = raisedEvents;
        raisedEvents = 0;
        return flags;
    }
    // Grows the navigator's change rectangle (canvas coordinates).
    void AddDirtyRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void InvalidateCanvas() { AddDirtyRect(0, 0, width, height); }
    int32_t GetOverlayCount() const { return overlayCount; }
    // Null outside 0 .. count - 1.
    COverlayImage* GetOverlay(int32_t index) const;
    void DeleteOverlays();

    int32_t GetLayerCount() const { return layers.Count(); }
    // The active layer and its index (-1 without layers); null without layers.
    CMangaLayer* GetActiveLayer() const { return layers.GetCurrent(); }
    int32_t GetActiveLayerIndex() const { return layers.GetCurrentIndex(); }
    int32_t GetSelectCount() const { return selects.Count(); }
    CMangaSelect* GetActiveSelect() const { return selects.GetCurrent(); }
    int32_t GetActiveSelectIndex() const { return selects.GetCurrentIndex(); }
    // The selection, null out of range.
    CMangaSelect* GetSelectAt(int32_t index) const { return selects.Get(index); }

    // --- Active layer and copies (manga_engine.cpp) ---

    // The index is clamped to the layers; the layer becomes active and the only selected one, the
    // copies are rebuilt, and the layer switched away from recounts its histograms when changed.
    // Without layers nothing happens.
    void SetActiveLayer(int32_t index);
    // As SetActiveLayer, but the copy of the layer is made only at its first use (ActiveCopy32 and
    // the others): a document just read shows its page without a second copy of every pixel. What
    // changes the layer meanwhile notifies the document, as always, and the copy made later holds
    // the change.
    void SetActiveLayerCopyingLater(int32_t index);
    // The private copies of the active layer (document/manga_core.h), the one of its depth made
    // first when it is still to be made.
    CImageTile32& ActiveCopy32() {
        EnsureActiveCopy();
        return activeCopy32_;
    }
    CImageTile8& ActiveCopy8() {
        EnsureActiveCopy();
        return activeCopy8_;
    }
    CImageTile1& ActiveCopy1() {
        EnsureActiveCopy();
        return activeCopy1_;
    }
    void EnsureActiveCopy() {
        if (activeCopyPending_) MakeActiveCopy();
    }
    // True while the copy of the active layer is still to be made (SetActiveLayerCopyingLater).
    bool ActiveCopyPending() const { return activeCopyPending_; }
    // The copies as they are now, for reading what they hold: empty while the copy is still to be
    // made.
    const CImageTile32& HeldActiveCopy32() const { return activeCopy32_; }
    const CImageTile8& HeldActiveCopy8() const { return activeCopy8_; }
    const CImageTile1& HeldActiveCopy1() const { return activeCopy1_; }
    // The tiles the copies hold now: none while the copy is still to be made.
    int64_t ActiveCopyTiles() const {
        return activeCopyPending_ ? 0
                                  : int64_t(activeCopy32_.CountTiles()) + activeCopy8_.CountTiles() +
                                        activeCopy1_.CountTiles();
    }
    // A rectangle of the active layer (layer coordinates) into its copy; both stroke buffers are
    // emptied. The layer's full grid replaces the copy.
    void UpdateActiveCopyRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // All three copies emptied, the active layer's grid copied whole, the stroke buffers sized
    // to the active layer.
    void RefreshActiveCopy();
    // The same for the active selection's mask and selectCopy.
    void UpdateSelectionCopyRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void RefreshSelectionCopy();
    // The brush engine's scratch grids to the canvas size (emptied).
    void ResizeWorkGrids();
    // ResizeWorkGrids, and the reduced levels of the layer sized to its new size.
    void ResizeWorkGridsAndLevels(CMangaLayer* layer);

    // --- Canvas reshaping (canvas_reshape.cpp). Each holds `busy` for its whole run, reports
    // progress without being stopped by it, and re-activates the active layer at the end; the
    // callers record the undo step before. ---
    // Every layer and selection scaled to the new size (clamped to 1 .. 32760).
    bool ResampleCanvas(int32_t newWidth, int32_t newHeight, TProgressCallback progress);
    // Where the top-left corner of a w x h canvas lies in the current one when the content stays
    // at the anchor (0 top left .. 4 centre .. 8 bottom right); negative values extend the canvas.
    void GetAnchorOffset(int32_t w, int32_t h, int32_t anchor, int32_t* dx, int32_t* dy) const;
    // The same for a canvas of the given size, for those who keep the size and not the document.
    static void AnchorOffset(int32_t canvasWidth, int32_t canvasHeight, int32_t w, int32_t h, int32_t anchor,
                             int32_t* dx, int32_t* dy);
    bool ResizeCanvasAnchored(int32_t w, int32_t h, int32_t anchor, TProgressCallback progress);
    // The canvas becomes the rectangle (old canvas coordinates): every layer and selection is
    // cropped or extended to it.
    bool ResizeCanvas(const NRECT& rect, TProgressCallback progress);
    // 0 a quarter turn clockwise, 1 counter-clockwise, 2 left-right mirror, 3 top-bottom mirror,
    // 4 half turn, of every layer (pixels, offsets, objects, previews) and selection.
    bool RotateCanvas(int32_t kind, TProgressCallback progress);

    // --- Layer compositor (compositor.cpp, composite_queries.cpp) ---
    // The visible layers with their blend modes, groups and options over the background, into
    // band `band` of the target's height (canvas rows band x height onwards); xOffset is added to
    // every layer's horizontal position. Neither tests the busy flag.
    void Composite(CImage32* target, const TCompositeOptions& options, int32_t band, int32_t xOffset);
    void CompositeToTiles(CImageTile32* target, const TCompositeOptions& options, int32_t band, int32_t xOffset);
    // The whole canvas into a canvas-sized image, in bands of 256 rows; 0 when the program was
    // busy, else 1.
    int32_t CompositeToImage(CImage32* target, const TCompositeOptions& options, TProgressCallback progress);
    // Band `band` of 256 rows into the target (resized to canvas width x 256); true while
    // band x 256 <= canvas height, so callers loop from 0 until it answers false.
    bool CompositeBandToTiles(CImageTile32* target, int32_t band, const TCompositeOptions& options);
    // The bands that meet rows firstRow .. firstRow + rowCount - 1 into an empty canvas-sized
    // grid, as colours or as ink density; 0 when the program was busy, else 1.
    int32_t FlattenToTiles32(CImageTile32* target, const TCompositeOptions& options, int32_t firstRow,
                             int32_t rowCount, TProgressCallback progress);
    int32_t FlattenToTiles8(CImageTile8* target, const TCompositeOptions& options, int32_t firstRow,
                            int32_t rowCount, TProgressCallback progress);
    // Colour queries of the tools. The first three compose the one canvas row.
    uint32_t GetSpoitColor(int32_t x, int32_t y, bool ignoreColor, bool ignoreDraft);
    uint32_t GetCompositePixel(int32_t x, int32_t y);
    uint32_t GetCompositePixelOn(int32_t x, int32_t y, uint32_t background, bool blackColors);
    // Through the tile cache, transparent background; 0 outside the canvas.
    uint32_t GetCachedCompositePixel(int32_t x, int32_t y);
    // The cached canvas row (width pixels), composed in bands of 64 rows, optionally with the
    // active selection tinted over it; null outside the canvas, and with withSelection when there
    // is no active selection. One form per cache lifetime.
    const uint32_t* GetCompositeRow(int32_t row, bool withSelection);
    // Frees every cached composite row and empties the composite tile cache.
    void ReleaseCaches();
    // Opaque white for a colour of luminance 128 or more, else opaque black.
    static uint32_t ToMonoColor(uint32_t colour);

    // --- Creation and point queries (manga_engine_create.cpp) ---

    // Clamps and stores the canvas size, releases the caches and sizes the canvas grids (which
    // empties them) and the reduced image. The layers are left alone.
    void SetCanvasSize(int32_t w, int32_t h);
    // SetCanvasSize; no layers; one empty selection of the canvas size; layerCount 0.
    bool InitCanvas(int32_t w, int32_t h);
    // InitCanvas and one empty active layer of the kind (0, 1 or 2) and the given size.
    bool NewDocument(int32_t w, int32_t h, uint8_t kind);
    // A new document of the grid's size whose one layer holds a copy of the grid.
    bool NewFromTiles32(const CImageTile32& grid);
    bool NewFromTiles8(const CImageTile8& grid);
    bool NewFromTiles1(const CImageTile1& grid);
    // The same with the grid's tiles taken over instead of copied (a picture just read); the grid
    // is left empty.
    bool NewFromTiles32(CImageTile32&& grid);
    bool NewFromTiles8(CImageTile8&& grid);
    bool NewFromTiles1(CImageTile1&& grid);
    // A new document of the image's size whose one layer holds the image.
    bool NewFromImage32(const CImage32& image);
    bool NewFromImage8(const CImage8& image);
    bool NewFromImage1(const CImage1& image);
    // Sizes the navigator picture and chooses the reduced scale (1/32 .. 1) by its width.
    void SetNavigatorSize(int32_t w, int32_t h);
    // The properties and canvas of the source, with as many empty layers and selections.
    void CopyStructure(const CMangaEngine& source);
    // Appends the indexes of the visible layers with ink at (x, y), top layer first; true when
    // the list is not empty. False at once outside the canvas.
    bool PickLayersAt(int32_t x, int32_t y, std::vector<int32_t>* out) const;
    // The colour the visible layers give at (x, y) over opaque white, ignoring groups, halftones
    // and vector layers; opaque white outside the canvas.
    uint32_t GetCombinedColorAt(int32_t x, int32_t y) const;

    // --- Layer list (manga_engine_layers.cpp) ---

    // A new empty layer directly above the active one, made active and the only selected layer;
    // null at 256 layers. *index receives the position in both cases.
    CMangaLayer* AddLayer32(int32_t* index);
    CMangaLayer* AddLayer8(int32_t* index);
    CMangaLayer* AddLayer1(int32_t* index);
    CMangaLayer* AddVectorLayer(int32_t* index);
    // A copy of the active layer directly above it, with a new id; null at 256 layers or without
    // an active layer.
    CMangaLayer* CopyLayer(int32_t* index);
    // Destroys the layer; nothing for an index out of range.
    void DeleteLayer(int32_t index);
    // A new object at position in a vector layer, current and the only selected object; null for
    // a missing or non-vector layer or at 1024 objects.
    CMangaVector* InsertVectorObject(CMangaLayer* layer, int32_t position);
    // A new selection appended; null at 16 selections.
    CMangaSelect* AddSelection(int32_t* index);
    bool CanMergeDown() const;
    // Merges layer index into the one below it; nothing when either is missing.
    void MergeDown(int32_t index);
    bool CanMergeDownWithColor() const;
    // MergeDown applying the upper layer's colour (8-bit and 1-bit layers).
    void MergeDownWithColor(int32_t index);
    // A base layer with at least one visible layer in the run of clipping or masking layers
    // directly above it.
    bool HasVisibleClippedLayers(int32_t index) const;
    // Some layer below index is not clipping.
    bool HasUnclippedLayerBelow(int32_t index) const;
    bool HasLayerBelow(int32_t index) const { return index != 0; }
    // Links the layer with the active one, or unlinks it.
    void ToggleLayerLink(int32_t index);
    CMangaLayer* GetLayerAt(int32_t index) const { return layers.Get(index); }
    // Null when either index is out of range.
    CMangaVector* GetVectorObjectAt(int32_t layerIndex, int32_t objectIndex) const;
    // The active layer's objects when it is a vector layer, else null.
    class_array2<CMangaVector, kMaxObjects>* GetActiveVectorObjects() const;

    // --- Restoring the lists at a stored index, for undo and redo (manga_engine_restore.cpp) ---
    // A stored index may no longer name an item when a list change went unrecorded: each of these
    // checks it and does nothing (false or null) when it is out of range.

    // Removes layer index and activates the one below it (the new bottom layer when it was 0).
    bool RemoveLayerAt(int32_t index);
    // A new empty layer of this document at index (0 to the layer count), current and the only
    // selected layer; null at 256 layers.
    CMangaLayer* InsertLayerAt(int32_t index);
    // Removes object index of a vector layer and makes the object below it the only selected one.
    bool RemoveObjectAt(CMangaLayer* layer, int32_t index);
    // A new empty object of this document at index (0 to the object count) of a vector layer,
    // current and the only selected object; null at 1024 objects.
    CMangaVector* InsertObjectAt(CMangaLayer* layer, int32_t index);

    // --- Layer conversion and document queries (manga_engine_convert.cpp,
    // manga_engine_queries.cpp) ---

    // Depth conversions of the active layer; a layer already of the target kind, or a vector
    // layer, is left alone. Progress is reported per row and cannot stop them.
    void ConvertLayerTo1(TProgressCallback progress);
    void ConvertLayerTo8(bool applyColor, TProgressCallback progress);
    void ConvertLayerTo32(TProgressCallback progress);
    // 8-bit layers: the halftone screen baked into the levels, then switched off.
    void FixLayerHalftone(TProgressCallback progress);
    // 32-bit layers: every pixel composited over opaque white.
    void MakeLayerOpaque(TProgressCallback progress);
    // 32-bit layers: every pixel becomes the colour with an alpha from its darkness.
    void ConvertLayerToLine(uint32_t colour, TProgressCallback progress);

    // Appends the face of every text object that the list does not hold yet.
    void CollectTextFonts(std::vector<std::string>* fonts) const;
    void ClearCutMarks();
    bool HasHalftoneLayer() const;
    bool HasColoredMonoLayer() const;
    // 32 or 8: the depth a flattened image of the visible layers needs.
    int32_t GetRequiredDepth() const;
    int32_t CountComicPageObjects() const;
    // Halftone screens and text rasters again at the current resolution.
    void RefreshResolutionDependents();
    // Bytes held by the document's images, grids, layers and selections.
    int64_t GetMemoryUsage() const;

private:
    // SetActiveLayer, making the copy of the layer now or leaving it to its first use.
    void ActivateLayer(int32_t index, bool copyNow);
    // RefreshActiveCopy, the copy made now or left to its first use.
    void ResetActiveCopy(bool copyNow);
    // The copy of the active layer's depth from its grid.
    void MakeActiveCopy();
    // Steps shared by the four ways of adding a layer.
    CMangaLayer* AddLayerOfKind(uint8_t kind, int32_t* index);
    // Takes out the layer at position that could not be made whole, and makes previousActive the
    // active layer again.
    void ForgetHalfMadeLayer(int32_t position, int32_t previousActive);
    void MergeDownWith(int32_t index, bool applyColor);
};

// Makes the object at index the current and the only selected object of a vector layer's array;
// ignored for an index out of range.
void SelectSingleVector(class_array2<CMangaVector, CMangaEngine::kMaxObjects>* objects, int32_t index);

// Change notifications: every command, filter, undo step and panel that changes document content
// calls the matching one afterwards (document_notify.cpp; the notices of vector objects are the input
// controller's, in input/vector_notify.h).
// Pixels of a rectangle of a layer changed (layer coordinates).
void NotifyLayerRectChanged(CMangaEngine* document, CMangaLayer* layer, int32_t x, int32_t y, int32_t w,
                            int32_t h);
// A whole layer changed.
void NotifyLayerChanged(CMangaEngine* document, CMangaLayer* layer);
void NotifyLayerChangedEx(CMangaEngine* document, CMangaLayer* layer, bool refreshCopy);
// A layer was emptied.
void NotifyLayerCleared(CMangaEngine* document, CMangaLayer* layer);
// A rectangle of a selection mask changed (canvas coordinates).
void NotifySelectionRectChanged(CMangaEngine* document, CMangaSelect* select, int32_t x, int32_t y, int32_t w,
                                int32_t h);
// The mask changed as a whole; its content lies inside the rectangle.
void NotifySelectionChanged(CMangaEngine* document, CMangaSelect* select, int32_t x, int32_t y, int32_t w,
                            int32_t h);
void NotifySelectionCleared(CMangaEngine* document, CMangaSelect* select);
void NotifySelectionFilled(CMangaEngine* document, CMangaSelect* select);

}  // namespace tavu
