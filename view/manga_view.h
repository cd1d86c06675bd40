// The view of one document in its window: it owns the transform (zoom, scroll, rotation, mirror),
// the pictures the document is composed into, the layer view caches' placement, the copies that
// live previews draw from (filter, move, free transform) and the block cache of the scroll path,
// and it presents the result in the window with rulers, brush cursor and selection outline.
//
// Two display modes, chosen for every view by the settings record's newView:
// - bitmap-priority: the visible document is composed from the layers' mip levels into
//   levelScreen, then turned, mirrored and scaled into screen (view_bitmap_compose.cpp);
// - vector-priority: the visible document is composed at the exact zoom into composite and copied
//   into screen, and a turned or mirrored view presents a turned copy (view_redraw.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/document_view.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/image_view.h"
#include "image/mipmap_tile.h"
#include "image/rect.h"
#include "platform/forms_types.h"
#include "view/view_info.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;
class CMangaVector;
class CMangaSystem;
class CMangaAlign;
struct TBltInfo32;
struct TLayerSource;
struct TLayerPass;
class CComposeSteps;
class COverlayImage;

// One 256 x 256 block of the scroll path's cache, keyed by the canvas position of its top-left.
struct TViewTileCacheEntry {
    int32_t lastUse = 0;
    int32_t tileX = 0;
    int32_t tileY = 0;
    CImage32* image = nullptr;
};

class CMangaView : public CDocumentView {
public:
    static constexpr uint32_t kBackgroundGrey = 0xFF707070u;
    static constexpr int32_t kMargin = 256;
    static constexpr int32_t kBlock = 256;
    static constexpr int32_t kRulerSize = 20;

    CMangaEngine* document = nullptr;
    std::unique_ptr<CMangaViewInfo> info;
    std::unique_ptr<CImageView> screen;
    std::unique_ptr<CImageView> rotatedScreen;
    std::unique_ptr<CImage32> levelScreen;
    std::unique_ptr<CImageView> cursorScreen;
    int32_t width = 1;
    int32_t height = 1;
    int32_t originX = 0;
    int32_t originY = 0;
    bool dragging = false;
    int32_t dragPart = -1;
    std::unique_ptr<CImageView> marginScreen;
    int32_t lastDrawOffsetX = -10000000;
    int32_t lastDrawOffsetY = -10000000;
    int32_t composeTimeMs = 0;
    int32_t transformTimeMs = 0;
    int32_t bufferOriginX = 0;
    int32_t bufferOriginY = 0;
    bool extentValid = false;
    std::unique_ptr<CImage32> composite;
    std::unique_ptr<CImage32> clipGroup;
    std::unique_ptr<CImage32> spareImage;
    CImage32 cursorImage;
    bool cursorEnabled = true;
    NRECT cursorRect;
    bool cursorVisible = false;
    bool snapMarkVisible = false;
    std::unique_ptr<CImageView> hRuler;
    std::unique_ptr<CImageView> vRuler;

    // Filter preview: a copy of the visible part of the active layer at the display's mip level.
    CImageTile32 previewTiles32;
    CImageTile8 previewTiles8;
    CImageTile1 previewTiles1;
    CImageTile8* previewMask = nullptr;
    double previewScale = 1.0;
    bool previewActive = false;

    // Move and free transform: the unmasked area, and the floating pixels with their levels.
    CImageTile32 sourceTiles32;
    CImageTile8 sourceTiles8;
    CImageTile1 sourceTiles1;
    CImageTile32 floatTiles32;
    CImageTile8 floatTiles8;
    CImageTile1 floatTiles1;
    CMangaMipmap32 floatMip32;
    CMangaMipmap8 floatMip8;
    CMangaMipmap1 floatMip1;
    bool moveActive = false;
    bool transformActive = false;
    NRECT transformBounds;
    bool transformCut = false;
    int32_t moveOriginX = 0;
    int32_t moveOriginY = 0;
    double moveDeltaX = 0;
    double moveDeltaY = 0;
    double transformOffsetX = 0;
    double transformOffsetY = 0;
    double transformAngle = 0;
    double transformScaleX = 1.0;
    double transformScaleY = 1.0;

    // Bitmap-priority display: the last whole composition's factors and where the canvas origin
    // lies in the picture the grid and snap overlays are drawn on.
    double residualZoom = 1.0;
    double levelScale = 1.0;
    double overlayOriginX = 0;
    double overlayOriginY = 0;
    int32_t layerCacheX = 0;
    int32_t layerCacheY = 0;
    int32_t overlayOffsetX = 0;
    int32_t overlayOffsetY = 0;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    bool drawOutlines = true;

    std::vector<TViewTileCacheEntry> tileCache;
    int32_t tileCacheCount = 0;
    int32_t tileCacheClock = 0;
    int32_t tileCacheHitPercent = 0;

    CMangaView();
    ~CMangaView() override;
    CMangaView(const CMangaView&) = delete;
    CMangaView& operator=(const CMangaView&) = delete;

    // The scroll bars of the window, filled in by the window's own view.
    virtual void UpdateScrollRanges() {}
    virtual void UpdateScrollPositions() {}
    virtual void ScrollBarsChanged() {}

    // --- document, sizes, memory (manga_view.cpp)
    void SetDocument(CMangaEngine* doc) { document = doc; }
    void ResizeBuffers(int32_t w, int32_t h);
    void SetViewSize(int32_t w, int32_t h);
    // What the view's pictures take once a view of w x h has drawn the page: the picture it shows,
    // the one it composes the page into (the level picture; in vector-priority display the
    // composed page, no larger than the view), the margin picture it scrolls from, the cursor's
    // picture and the rulers.
    static int64_t ShownPicturesBytes(int32_t w, int32_t h);
    int32_t GetMemoryUsage() const;
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // The settings record of the document, or defaults when it has none.
    const CMangaSystem& Settings() const;
    CMangaAlign* Align() const;
    bool IsBitmapPriority() const;
    int32_t CanvasWidth() const;
    int32_t CanvasHeight() const;

    // --- coordinates (view_coords.cpp)
    void ResetLastDrawOffset() { lastDrawOffsetX = lastDrawOffsetY = -10000000; }
    void GetCenterCanvasPoint(double* cx, double* cy) const;
    void CenterOn(double cx, double cy);
    void CenterDocument() override;
    void PlaceCanvasPointAt(double cx, double cy, int32_t wx, int32_t wy);
    void CanvasToWindow(double cx, double cy, double* wx, double* wy) const;
    void WindowToCanvas(double wx, double wy, double* cx, double* cy) const;

    // --- caches (view_caches.cpp)
    void RefreshViewCaches(bool rebuildLayers, int32_t scrolling, int32_t layerIndex) override;
    void RefreshLayerCaches(bool scrolling, int32_t layerIndex);
    void RefreshLayerCache(int32_t layerIndex, bool scrolling);
    // What the drawing of a visible vector layer at the present view takes (RefreshLayerCache).
    int64_t VectorLayerCacheBytes() const;

    // --- bitmap-priority layer compositor (view_compositor.cpp)
    void CompositeLayers(CImage32* target, int32_t originX, int32_t originY, bool showFloating,
                         const NRECT& originRect, int32_t level, double scale, bool skipVector,
                         bool allowEmphasis);
    // The same picture (canvas pixel (originX, originY) at its top-left) composed straight into a
    // larger target with its top-left at (placed.x, placed.y), drawing only the parts of `placed`
    // inside the areas (which must not overlap); `overlay` (if any) is drawn over each piece after
    // the layers, with the piece as its clip. Exact only where CanCompositeLayersAt allows it: the
    // placement a whole number of canvas pixels, and no floating pixels of a move or free transform.
    void CompositeLayersAt(CImage32* target, const NRECT& placed, const std::vector<NRECT>& areas, int32_t originX,
                           int32_t originY, bool showFloating, int32_t level, double scale, bool skipVector,
                           bool allowEmphasis,
                           const std::function<void(CImage32*, const NRECT&)>& overlay = nullptr);
    bool CanCompositeLayersAt(int32_t dx, int32_t dy, double scale) const;
    // The one layer pass of both display modes: every layer's steps, bottom to top, with its
    // clipping group, the filter preview in place of the active layer and the floating pixels.
    void AddLayerSteps(CComposeSteps* steps, const TLayerPass& pass);
    // The vector-priority layer pass over composite for the view at (vx, vy): the window's scale,
    // read from the mip level nearest above the zoom.
    TLayerPass CompositeLayerPass(int32_t vx, int32_t vy) const;
    // The selection's mask at the level with the record that tints it, or null when the selection
    // is not shown in colour; an overlay image's level, or null.
    CImageTile8* SelectionTint(int32_t level, TBltInfo32* tint) const;
    static CImageTile32* OverlayLevel(COverlayImage* overlay, int32_t level);
    void SaveLayerClipFlags(std::vector<int32_t>* flags) const;
    void ClearLayerClipFlags();
    void RestoreLayerClipFlags(const std::vector<int32_t>& flags);
    NRECT CanvasRectToWindowSquare(int32_t x, int32_t y, int32_t w, int32_t h, double angle, double zoom) const;

    // --- grid and snap overlays (view_grid.cpp, view_snap_overlay.cpp)
    void DrawGrid(CImage32* target, const NRECT& clip, bool scrolling);
    void DrawSnapOverlay(CImage32* target, const NRECT& clip, bool scrolling);
    void DrawCurveGuide(CImage32* target, const NRECT& clip, bool scrolling);

    // --- filter preview (view_filter_preview.cpp)
    NRECT GetVisibleCanvasRect() const;
    NRECT GetPreviewLayerRect();
    NRECT GetPreviewLayerRectInSelection();
    void GetPreviewLayerOffset(int32_t* x, int32_t* y) const;
    void BeginFilterPreview();
    void EndFilterPreview();
    // The copy BeginFilterPreview makes of the active layer: the bits of its pixels (0 when it makes
    // none), the size of its grid, and the rectangle of that grid it copies.
    struct TFilterPreviewSize {
        int bits = 0;
        int32_t width = 0, height = 0;
        NRECT copied;
    };
    TFilterPreviewSize FilterPreviewSize();
    // The grid of the active layer's depth at the preview's level, and the rectangle of it the
    // preview copies.
    TLayerSource PreviewCopySource(CMangaLayer& layer, NRECT* rect);

    // --- move and free transform (view_move_preview.cpp)
    // The canvas rectangle the active layer's pixels are lifted from: the selection's, or else the
    // layer's pixels; with growAndAlign one pixel more all round, on even coordinates.
    NRECT LiftBounds(bool growAndAlign) const;
    void BeginTransformPreview(bool cut, bool growAndAlign);
    void BeginMovePreview(bool cut);
    void AddMoveDelta(double dx, double dy) {
        moveDeltaX += dx;
        moveDeltaY += dy;
    }
    double GetMoveDeltaX() const;
    double GetMoveDeltaY() const;
    NRECT GetMoveAffectedRect() const;
    void ApplyMovePreview();
    void BeginFreeTransform();
    void EndFreeTransform();
    void RestoreTransformSource();
    void ClearTransformTiles();
    bool IsTransformPreviewChanged() const;
    double GetTransformOffsetX() const { return transformOffsetX; }
    double GetTransformOffsetY() const { return transformOffsetY; }
    double GetTransformAngle() const { return transformAngle; }
    void SetTransformAngle(double angle);

    // --- editing marks, rulers, brush cursor (view_marks.cpp, view_rulers.cpp, view_cursor.cpp)
    void CanvasToDisplay(double* x, double* y) const;
    void DrawAnchorMark(CImage32* image, double x, double y, bool inverted) const;
    void DrawMarkLine(CImage32* image, double x0, double y0, double x1, double y1) const;
    void DrawObjectMarks(const CMangaVector* object, bool several);
    void DrawSelectedObjectMarks(CMangaLayer* layer);
    void DrawGradientHandles(const CMangaVector* object);
    void DrawTransformFrame();
    void DrawRulers();
    void PresentWithRulers(platform::HWND window);
    void SetBrushCursorSize(int32_t size);
    void DrawBrushCircle(CImage32* image, int32_t cx, int32_t cy, double radius) const;
    void SetCursorEnabled(bool enabled) {
        cursorEnabled = enabled;
        cursorRect.Clear();
    }
    bool IsCursorEnabled() const { return cursorEnabled; }

    // --- redraw (view_redraw.cpp, view_rect_redraw.cpp)
    void Redraw(platform::HWND window, bool complete, bool scrolling, bool force) override;
    void RedrawCanvasRect(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h) override;

    // --- bitmap-priority compositor (view_bitmap_compose.cpp, view_tile_cache.cpp)
    void ComposeAndPresent(platform::HWND window, int32_t x, int32_t y, int32_t w, int32_t h, bool scrolling,
                           bool force, bool presentOnly);
    void ComposeAndPresentAll(platform::HWND window, bool scrolling, bool force, bool presentOnly) {
        ComposeAndPresent(window, 0, 0, 0, 0, scrolling, force, presentOnly);
    }
    // A scroll's drawing into the margin picture (target) that could not have the memory of its
    // pictures: the view drawn at its own size instead, and the next scroll step tries again.
    // Nothing for any other target.
    void DrawWithoutMargin(platform::HWND window, const CImageView* target, bool presentOnly);
    void SetTileCacheSize(int32_t count);
    void ClearTileCache();
    CImage32* GetCachedTile(int32_t x, int32_t y, const NRECT& originRect, int32_t level, double scale, bool* hit);
    static bool IsObliqueAngle(double angle);

    // --- presenting (view_present.cpp, view_cursor.cpp, view_layer_preview.cpp)
    CImageView* PresentedPicture() const;
    void Present(platform::HWND window, bool complete);
    void PresentScrolled(platform::HWND window);
    void PresentWithoutComposite(platform::HWND window);
    void PresentRulers(platform::HWND window);
    bool CopyToCursorScreen();
    // The presented picture copied into the overlay picture (the cursor screen), for drawing over
    // it; null when there is none.
    CImageView* PrepareOverlay();
    void SetCursorPosition(int32_t x, int32_t y) {
        cursorX = x;
        cursorY = y;
    }
    void DrawBrushCursor(platform::HWND window, bool incremental, bool ghost, int32_t ghostDX, int32_t ghostDY);
    void ShowBrushSizePreview(platform::HWND window, double size);
    void DrawLayerPreview(platform::HWND window, int32_t layerIndex);

    // --- view commands (view_commands.cpp)
    void CenterOnAndRedraw(platform::HWND window, double cx, double cy, bool complete);
    void PlacePointAndRedraw(platform::HWND window, double cx, double cy, int32_t wx, int32_t wy);
    void ZoomInAtCenter(platform::HWND window);
    void ZoomOutAtCenter(platform::HWND window);
    void ZoomInAtPoint(platform::HWND window, int32_t wx, int32_t wy);
    void ZoomOutAtPoint(platform::HWND window, int32_t wx, int32_t wy);
    void SetZoomAtCenter(platform::HWND window, double zoom);
    void SetRotation(platform::HWND window, double angle, int32_t complete, bool full);
    void RotateBy(platform::HWND window, double delta, int32_t complete);
    void ResetRotation(platform::HWND window);
    void FlipHorizontal(platform::HWND window);

    // --- selection outline (view_selection_outline.cpp)
    void DrawSelectionOutline(platform::HWND window, int32_t phase, int32_t dx, int32_t dy, bool force,
                              bool overPreview);

    // The same requests for a view that may be null, which does nothing.
    static void RefreshViewCaches(CMangaView* view, bool rebuildLayers, int32_t scrollMargin, int32_t layer);
    static void Redraw(CMangaView* view, platform::HWND window, bool present, bool scrolling, bool force);
    static void RedrawCanvasRect(CMangaView* view, platform::HWND window, int32_t x, int32_t y, int32_t w,
                                 int32_t h);
    static void CenterDocument(CMangaView* view);

private:
    // Bitmap-priority display: the picture the visible document is composed into before it is
    // placed in levelScreen, kept between redraws.
    CImage32 workPicture;

    // Bitmap-priority display: the part of the canvas a vector layer's drawing covers, drawn at
    // *levelScale.
    NRECT LevelCacheRect(double* levelScale) const;
    // The canvas point under the view centre, clamped to the document.
    void ClampedCenterPoint(double* cx, double* cy) const;
    void ZoomAtPoint(platform::HWND window, int32_t wx, int32_t wy, bool in);
    // Pieces of the vector-priority redraws (view_redraw.cpp), written as steps of composite;
    // (vx, vy) is the truncated view offset, plus the margin while scrolling through the margin
    // picture.
    void AddDocumentBackground(CComposeSteps* steps, const NRECT& rect, int32_t originX,
                               int32_t originY) const;
    void AddSelectionTint(CComposeSteps* steps, int32_t vx, int32_t vy, const NRECT& rect);
    void AddOverlayImages(CComposeSteps* steps, int32_t vx, int32_t vy, const NRECT& rect);
    void AddCompositeRect(CComposeSteps* steps, const TLayerSource& source, const TBltInfo32& op, int32_t vx,
                          int32_t vy, int32_t canvasX, int32_t canvasY, const NRECT& rect);
    void DrawEditingMarks();
    // Composes the canvas rectangle into screen (and the turned picture) and answers the picture
    // to present with the window rectangle to blit; null when there is nothing to show.
    CImageView* ComposeRectAtZoom(int32_t x, int32_t y, int32_t w, int32_t h, NRECT* windowRect);
    void DrawRulerOverlay(CImage32* picture);
    // The rulers with their corner square, drawn again only when what they show changed (their
    // text labels cost more than the rest of a redraw's presenting).
    void DrawRulersWithCorner();
    struct TRulerKey {
        double originX = 0, originY = 0, pixelsPerCm = 0;
        int64_t ticksX = 0, ticksY = 0;
        int32_t cursorX = 0, cursorY = 0, width = 0, height = 0;
        bool mirrored = false;
        bool operator==(const TRulerKey& o) const {
            return originX == o.originX && originY == o.originY && pixelsPerCm == o.pixelsPerCm &&
                   ticksX == o.ticksX && ticksY == o.ticksY && cursorX == o.cursorX && cursorY == o.cursorY &&
                   width == o.width && height == o.height && mirrored == o.mirrored;
        }
    };
    TRulerKey RulerKey() const;
    // The rulers for what the key says is shown, without their corner square.
    void DrawRulersFor(const TRulerKey& key);
    TRulerKey drawnRulers_;
    bool rulersCurrent_ = false;
    bool ClipRectToLevel(NRECT& rect) const;
    // Takes the lifted pixels out of the layer: through the selection, or the whole floating area.
    void EraseLifted(CMangaLayer& layer, class CMangaSelect* select);
};

}  // namespace tavu
