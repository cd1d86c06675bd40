// One layer of a document: a raster of 1, 8 or 32 bits per pixel held in 128-pixel tiles, or a
// vector layer holding up to 1024 objects; with its properties, the previews the panels and the
// view draw from, four channel histograms and a changed mark.
#pragma once

#include <cstdint>
#include <vector>

#include "document/halftone_data.h"
#include "document/manga_layer_prop.h"
#include "image/class_array.h"
#include "image/held_keys.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/progress.h"
#include "image/solid_rects.h"
#include "vector/manga_vector.h"

namespace tavu {

class CHistogramCounter;
class CHistogramCounters;
class CMangaEngine;

class CMangaLayer {
public:
    // 0: 1 bit per pixel, 1: 8 bits, 2: 32 bits, 3: vector.
    static constexpr uint8_t kKind1 = 0;
    static constexpr uint8_t kKind8 = 1;
    static constexpr uint8_t kKind32 = 2;
    static constexpr uint8_t kKindVector = 3;

    // Bytes counted per tile of each depth by the memory estimates.
    static constexpr int64_t kTileBytes32 = 65536;
    static constexpr int64_t kTileBytes8 = 16384;
    static constexpr int64_t kTileBytes1 = 2048;

    // The document; not owned. Set when the document adds the layer and by the copies.
    CMangaEngine* owner = nullptr;
    uint8_t kind = kKind32;
    TMangaLayerProp prop;
    // Document-wide number from the document's layer counter; stored as "id".
    int32_t id = 0;
    // Link group: layers with the same non-negative number move together; -1 not linked.
    int32_t group = -1;
    // Thumbnails: colour for 32-bit and vector layers, coverage for 8-bit and 1-bit layers.
    CImage32 thumb32;
    CImage8 thumb8;
    // A vector layer's objects drawn at the document's reduced-image scale.
    CImage32 vectorImage;
    // Only the grid of the layer's kind holds pixels; an 8-bit layer keeps its halftone tiles in
    // tiles1.
    CImageTile32 tiles32;
    CImageTile8 tiles8;
    CImageTile1 tiles1;
    // Objects of a vector layer, index 0 drawn first; current = active object, flags = selected.
    class_array2<CMangaVector, 1024> objects;
    // Running number of the objects commands have added, for their default names.
    int32_t vectorCount = 0;
    CHalftoneData halftone;
    // Size of a vector layer (the canvas size when it was made).
    int32_t vectorWidth = 1;
    int32_t vectorHeight = 1;
    // [0] red, green and blue together (32-bit) or the levels (8-bit); [1] red, [2] green,
    // [3] blue.
    std::vector<uint32_t> histograms[4];
    // Changed since the histograms were last counted, and when (millisecond clock).
    bool changed = false;
    uint32_t changeTime = 0;
    // Reduced levels; level 0 of each is the grid of the same depth.
    CMangaMipmap32 mipmap32;
    CMangaMipmap8 mipmap8;
    CMangaMipmap1 mipmap1;
    // The canvas view's drawing of a vector layer at its zoom; used only by the view. Its solid
    // rectangles (opaque plain panels) are kept as colours, not written in its pixels.
    CImage32 viewCache;
    std::vector<TSolidRect> viewCacheSolids;
    // Scroll position of the object window's list for this layer.
    int32_t objectScroll = 0;

    // A transparent 32-bit layer of size 0 x 0 with every property at its default.
    CMangaLayer();
    // Destroys the grids, objects, images and reduced levels.
    ~CMangaLayer();
    CMangaLayer(const CMangaLayer&) = delete;
    CMangaLayer& operator=(const CMangaLayer&) = delete;

    // Kind, properties, id, group, size, halftone set-up, objects (deep copies with their flags)
    // and thumbnails of the source; no pixels. The destination keeps its vectorCount.
    void CopyProperties(const CMangaLayer& source, CMangaEngine* newOwner);
    // CopyProperties, then the pixels of the layer's kind with their reduced levels, the halftone
    // tiles and the histograms.
    void CopyFrom(const CMangaLayer& source, CMangaEngine* newOwner);

    bool IsRaster() const { return kind <= kKind32; }
    bool IsVector() const { return kind == kKindVector; }
    // Both offsets multiples of 128, negative ones included.
    bool IsOffsetTileAligned() const { return (prop.ofsx & 127) == 0 && (prop.ofsy & 127) == 0; }
    // Blit modes of the blend mode: onto a clipping group (12 for normal), and over the
    // composite or as the base of a group (25 for normal); 13, 14 and 23 for mul, add, inverse.
    int8_t GetBlendOp() const;
    int8_t GetBaseBlendOp() const;
    void SetVectorSize(int32_t w, int32_t h) {
        vectorWidth = w;
        vectorHeight = h;
    }
    // The layer's size: that of the grid of its kind, or the vector size.
    int32_t GetWidth() const;
    int32_t GetHeight() const;

    // Estimated bytes of the pixels, reduced levels and view drawing, objects' rasters included;
    // fixed costs per tile.
    int64_t GetMemoryUsage() const;

    void MarkChanged();
    bool IsChanged() const { return changed; }
    uint32_t GetChangeTime() const { return changeTime; }
    // Recounts the histograms and clears the changed mark.
    void ComputeHistograms();
    // The fewest tile places a thread counts at once: a layer with fewer has its histograms counted
    // on the calling thread alone.
    static constexpr int64_t kHistogramTilesPerRange = 64;
    // Counts a tile of a 32-bit or 8-bit grid (its red, green and blue, or its values).
    static void CountTileHistograms(const CImage32& tile, CHistogramCounter& counter);
    static void CountTileHistograms(const CImage8& tile, CHistogramCounter& counter);
    // The histograms from the counts of every tile of the layer's grid, and the changed mark
    // cleared.
    void SetHistograms(const CHistogramCounters& counters);

    // The pending move of a dragged layer. While Shift is held the move keeps to the axis of the
    // larger component (both kept when they are equal).
    void SetMoveOffset(double x, double y) {
        prop.moveX = x;
        prop.moveY = y;
    }
    void AddMoveOffset(double dx, double dy) {
        prop.moveX += dx;
        prop.moveY += dy;
    }
    // The pending move offset; while Shift is held the axis of the smaller magnitude reads 0. The
    // caller says whether Shift is held; without it the program's key reader is asked
    // (image/held_keys.h).
    double GetMoveOffsetX(bool shiftHeld) const;
    double GetMoveOffsetY(bool shiftHeld) const;
    double GetMoveOffsetX() const { return GetMoveOffsetX(IsUserHoldingShift()); }
    double GetMoveOffsetY() const { return GetMoveOffsetY(IsUserHoldingShift()); }

    // Objects of a vector layer; on a raster layer each does nothing and answers false or 0.
    // Position for a new object: after the active object, or after the highest selected one when
    // two or more are selected.
    int32_t GetObjectInsertIndex() const;
    // Exactly those objects become selected; indexes outside the array are ignored.
    void SelectObjects(const std::vector<int32_t>& indexes);
    // Deletes the listed objects of this layer; other pointers are ignored.
    void DeleteObjects(const std::vector<CMangaVector*>& list);
    void DeleteSelectedObjects();
    // True when every selected object has one kind, written to *outKind (left alone when none is
    // selected).
    bool GetSelectedObjectsKind(int8_t* outKind) const;
    // Whether the move tool may act on the layer.
    bool CanMove() const;
    // Whether a selected object has points to edit.
    bool CanEditPoints() const;
    // The number of selected objects with a point list, and the mean of their centres.
    int32_t GetSelectedPointObjectsCenter(double* cx, double* cy) const;
    // Turns the points of the selected objects about (cx, cy) and adds the angle to each selected
    // object's rotationTotal.
    void RotateSelectedPointObjects(double angle, double cx, double cy);
    void ScaleObjects(double sx, double sy, bool selectedOnly, bool aboutOwnCorner);

    // Transforms (layer_transform.cpp).
    // Moves a raster layer's content by whole canvas pixels and re-frames the grid around the
    // moved content and the canvas: afterwards both offsets are multiples of 128 and <= 0 and the
    // grid reaches the canvas's right and bottom edges. The content is what the layer shows
    // (content_bounds.h); a layer that shows nothing is left as it is. Offset(0, 0) normalises
    // the offsets. Previews are left to the caller.
    void Offset(int32_t dx, int32_t dy);
    // The layer becomes exactly w x h at offset (0, 0), showing what lay inside the canvas
    // rectangle; objects move by (-x, -y).
    void Crop(int32_t x, int32_t y, int32_t w, int32_t h);
    // A raster layer's frame: the canvas position of its grid's top-left pixel and the grid's
    // size; empty for a vector layer.
    NRECT GetGridFrame() const;
    // The grid of a raster layer takes exactly the frame (canvas position and size) while its
    // content stays where it is on the canvas; reduced levels and halftone tiles are rebuilt.
    // False, changing nothing, for a vector layer, a frame without area, or a frame that would
    // cut off some of the content.
    bool SetGridFrame(const NRECT& frame);

    // Previews (layer_previews.cpp). Operations that do not apply to the kind do nothing.
    // Everything: reduced vector image, reduced levels, thumbnail, halftone tiles.
    void UpdatePreviews();
    // After a change inside a rectangle (layer coordinates), widened to whole tiles: reduced
    // vector image, reduced levels, thumbnail part and halftone tiles.
    void UpdateMipmapRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Only the reduced levels inside the widened rectangle (while a stroke is drawn).
    void UpdateLevelsRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Reduced vector image transparent, reduced levels empty, thumbnail cleared, halftone tiles
    // rebuilt.
    void ClearPreviews();
    // Sizes both thumbnails to the layer's size fitted into the settings' thumbnail box.
    void ResizeThumbnail();
    void ClearThumbnail();
    void UpdateThumbnail();
    // The whole layer drawn into the two images (colour for 32-bit and vector layers, coverage
    // for 8-bit and 1-bit layers), area-averaged from level 2 of the mipmap when the image is
    // narrower than it, else from the full-size tiles.
    void RenderThumbnail(CImage32* image32, CImage8* image8);
    void UpdateThumbnailRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Redraws the part of the images that shows a layer rectangle.
    void RenderThumbnailRect(CImage32* image32, CImage8* image8, int32_t x, int32_t y, int32_t w, int32_t h);
    // Redraws the reduced vector image of a vector layer.
    void UpdateVectorImage();
    // Vector layers: the objects drawn into the image, and thumb32 resampled from it.
    void RenderVectorImage(CImage32* image);
    void ClearVectorImage();
    // The visible objects drawn into the image, scaled from the canvas size to the image size.
    void RenderVectorsInto(CImage32* image) const;
    // Vector layers: the visible objects drawn into a canvas-sized grid in bands of 256 rows;
    // fully transparent tiles are freed.
    void RenderVectorsScaled(CImageTile32* grid, TProgressCallback progress) const;
    // 8-bit layers: stores the screen (lines at least 5) and sets it up at the document's
    // resolution; with resize the halftone tiles are resized to the 8-bit grid.
    void SetHalftone(uint8_t type, int32_t lines, bool resize);
    void RefreshHalftone() { SetHalftone(prop.halftoneType, prop.halftoneLine, true); }
    // 8-bit layers: rebuilds every halftone tile and their reduced levels.
    void UpdateHalftoneTiles();
    // 8-bit layers with a screen: the halftone tiles and their reduced levels inside the
    // rectangle widened to whole tiles.
    void UpdateHalftoneRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Sizes (and empties) the reduced levels of the mipmap of the layer's kind.
    void ResizeLevels();
    // A new layer's set-up: the kind, an empty w x h grid of that kind (none for a vector layer)
    // with its reduced levels, w x h as the vector size, and a cleared thumbnail of that size.
    void SetUpEmpty(uint8_t newKind, int32_t w, int32_t h);

private:
    void CopyObjectsFrom(const CMangaLayer& source);
    // The grid of the raster kind becomes w x h holding its former content at (dx, dy); what falls
    // outside is dropped. Empty tiles freed, reduced levels resized and rebuilt, halftone tiles
    // rebuilt; the offsets are left to the caller.
    void ReframeGrid(int32_t dx, int32_t dy, int32_t w, int32_t h);
};

}  // namespace tavu
