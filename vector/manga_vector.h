// One object of a vector layer: a shape, panel frame, line, brush stroke, placed image, text
// balloon, comic page guide or 3D scene. A vector layer holds up to 1024 of them in a
// class_array2, which creates objects with the default constructor and deletes them through the
// destructor; the object owns every member. Copies are made with Assign into a new object.
//
// The kind (prop.kind) decides which geometry counts: `rect` for the kinds placed by a rectangle,
// `points` for polygons, frames and lines, `strokePoints` for brush strokes. The others are left
// as they are when the kind changes. Builders and transforms take numbers from files and scripts
// as they come: a coordinate, size or factor that is not finite is refused (the call answers
// false and the object stays as it was), and every conversion to an integer saturates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/filler.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/rect.h"
#include "image/vector2.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"
#include "vector/manga_vector_prop.h"
#include "vector/object_canvas.h"
#include "vector/shape2.h"
#include "vector/stroke_point.h"
#include "vector/text_balloon.h"

namespace tavu {

class CMangaAlign;
class CMangaSystem;
struct TRenderParams;

class CMangaVector {
public:
    using Points = std::vector<CVector2<double>>;

    // The document whose canvas size and resolution the object uses; not owned, null until the
    // layer or the reader sets it. The whole-canvas transforms, the bounds of images and page
    // guides and the text and image builders need it.
    CObjectCanvas* owner = nullptr;
    TMangaVectorProp prop;
    // Bits per pixel of the raster of placed images and texts (32, 8 or 1); 0 in a new object.
    // Only the grid of this depth is meaningful; the other two may hold stale pixels.
    int32_t rasterDepth = 0;
    CImageTile32 tiles32;
    CImageTile8 tiles8;
    CImageTile1 tiles1;
    // Reduced levels of the rasters; level 0 of each is the object's own grid of that depth.
    CMangaMipmap32 mipmap32;
    CMangaMipmap8 mipmap8;
    CMangaMipmap1 mipmap1;
    // The file a placed image was made from, byte for byte, and its extension (no dot).
    std::vector<uint8_t> pictureData;
    std::string pictureExt;
    CTextBalloon text;
    // The objects of a 3D scene; owned, null for every other kind.
    std::unique_ptr<CObjects3DList> objects3D;
    // Camera and settings of a 3D scene.
    CScene3D scene;
    // Canvas position of the scene's viewport, left by the renderer.
    mutable CVector2<double> viewOrigin3D;
    // Up to 32 gradient or texture fills of the object's interior.
    CFiller fills;
    // x, y, width, height in canvas pixels of the kinds placed by a rectangle; empty in a new
    // object.
    NRECT rect;
    // Corner points of polygons, frames and lines, in canvas pixels.
    Points points;
    // Points of a brush stroke with the pen pressure at each.
    std::vector<CStrokePoint> strokePoints;
    // The object list's thumbnails: colour, and grey for rasters of 8 and 1 bits.
    CImage32 thumbnail;
    CImage8 thumbnailMask;
    // Caches of the outline geometry, rebuilt by every drawing and never copied: the editing
    // outline in canvas pixels (drawings for the view only), the filled polygon and the frame
    // rings in the pixels of the last drawing's target. Drawing does not change the object
    // itself, so the caches may change under a const object.
    mutable Points outline;
    mutable Points shapePoints;
    mutable CShape2 shape;
    // Rotation in radians, read by the outline geometry; the document reader sets it.
    double rot = 0;
    // The sum of the angles by which layer rotations have turned the object.
    double rotationTotal = 0;
    // The filled polygon as the canvas view last drew it, in the view's pixels. Picking reads this
    // one: thumbnails, previews and composites rebuild shapePoints for their own targets, and a
    // click must still hit what the view shows. A cache like the others.
    mutable Points viewShapePoints;

    // An empty object: no owner, kind 0, empty grids and lists, default properties and scene.
    CMangaVector();
    // The 3D object list first, then the members in reverse order.
    ~CMangaVector();
    CMangaVector(const CMangaVector&) = delete;
    CMangaVector& operator=(const CMangaVector&) = delete;

    void SetOwner(CObjectCanvas* document) { owner = document; }
    // Deep copy of the source, which then belongs to the document: every property, the position,
    // rotation and fills, the raster with its reduced levels and the source file of images, the
    // raster and text of texts, the 3D objects and camera of scenes, the point lists and the
    // thumbnails; never the caches. Assigning an object to itself only sets the owner. False when
    // a raster or the 3D list could not be copied whole.
    bool Assign(const CMangaVector& source, CObjectCanvas* document);

    std::string GetName() const { return prop.name; }
    std::string GetSourceExt() const { return pictureExt; }
    // Empties the caches that belong to the view: the editing outline and the view's polygon.
    // The view drops them for every object before it draws a layer again, so an object it no
    // longer draws (a hidden one) shows no handles and cannot be picked.
    void ClearOutline() {
        outline.clear();
        viewShapePoints.clear();
    }
    // 8 when the picture is in thumbnailMask (images and texts with an 8- or 1-bit raster),
    // otherwise 32.
    int32_t GetThumbnailDepth() const;

    // Builders: each gives the object its kind and its geometry, leaving the geometry of other
    // kinds alone. Sizes and widths are truncated toward zero. Point lists are copied (a list
    // that is the object's own stays as it is).
    //
    // Kind 1 and 3 with rect (x, y, w, h); negative sizes stay negative.
    bool SetRect(double x, double y, double w, double h);
    bool SetEllipse(double x, double y, double w, double h);
    // Kind 6: a negative width or height moves the corner so the rectangle has positive sizes.
    bool SetFrameRect(double x, double y, double w, double h, double width);
    bool SetPolygon(const Points& list, bool round, double roundRate);
    bool SetLine(const Points& list, bool round, double roundRate, double width);
    bool SetFrame(const Points& list, double width);
    bool SetStroke(const std::vector<CStrokePoint>& list, double width, double minWidthRate,
                   bool pressureWidth);
    // Kind as given (11 image, 12 text): a copy of the grid, or of the image, becomes the raster
    // of its depth, rect becomes (0, 0, its width, its height) and the reduced levels and
    // thumbnails are rebuilt. False when the raster could not be made.
    bool SetImageTiles32(const CImageTile32& grid, int8_t kind);
    bool SetImageTiles8(const CImageTile8& grid, int8_t kind);
    bool SetImageTiles1(const CImageTile1& grid, int8_t kind);
    bool SetImage32(const CImage32& image, int8_t kind);
    bool SetImage8(const CImage8& image, int8_t kind);
    bool SetImage1(const CImage1& image, int8_t kind);
    // Keeps the file a placed image was made from; false (nothing kept) for null bytes.
    bool SetPictureData(const uint8_t* bytes, size_t size, const std::string& extension);
    // Kind 12 with a 32-bit raster still to be laid out by RenderText.
    void InitText(const std::string& name);
    // Kind 30; the thumbnail is redrawn.
    void InitComicPage(const std::string& name);
    // Kind 31 with the viewport (0, 0, 640, 480) and a new empty object list attached to the
    // scene (the camera stays).
    void InitScene3D(const std::string& name);

    // Position: rect.x, rect.y of the kinds placed by a rectangle (others ignore SetPosition).
    void SetPosition(int32_t x, int32_t y);
    int32_t GetLeft() const { return rect.x; }
    int32_t GetTop() const { return rect.y; }
    // Moves the geometry of the kind and every fill by (dx, dy).
    CMangaVector& Offset(int32_t dx, int32_t dy);
    // The eight handles around the displayed rectangle, clockwise from the top-left corner:
    // corners at even indexes, edge middles at odd ones; (0, 0) for any other index.
    static constexpr int32_t GetHandleCount() { return 8; }
    CVector2<double> GetHandlePoint(int32_t index) const;
    // Display factors of a placed image: document dpi / image dpi times its zoom on that axis;
    // 1 for every other kind. An image without an owner or with a resolution below 1 counts as
    // shown at the document's resolution.
    double GetDisplayFactorX() const;
    double GetDisplayFactorY() const;

    // Turns the points of point-list and stroke objects by the angle (radians, clockwise on
    // screen) about (cx, cy); other kinds and the fills stay as they are.
    bool RotateAbout(double angle, double cx, double cy);
    // Puts the position (rectangle kinds) or every point (point-list kinds) through the snap of
    // the alignment settings.
    void SnapToAlignment(const CMangaAlign* align, const CMangaSystem* settings,
                         const CObjectCanvas* document);
    // Scales the geometry by (sx, sy): rectangles with their position unless aboutOwnCorner, the
    // zoom of images, points about the smallest corner with aboutOwnCorner, line widths by the
    // mean factor, then the fills. A point-list or stroke object without points stops before the
    // fills.
    bool Scale(double sx, double sy, bool aboutOwnCorner);
    // The five whole-canvas transforms with the owner's canvas size: geometry, the raster of an
    // image (its reduced levels and thumbnails rebuilt), the fills and the thumbnails.
    void Rotate90CW();
    void Rotate90CCW();
    void Rotate180();
    void FlipHorizontal();
    void FlipVertical();

    // Rebuilds the reduced levels of the raster of rasterDepth, then resets and redraws the
    // thumbnails.
    void RebuildMipmaps();
    // Integer bounds in canvas pixels; never empty (at least 1 x 1).
    NRECT GetBounds() const;
    // (x + width / 2, y + height / 2) of the bounds, halves truncated.
    void GetCenter(double* x, double* y) const;
    // Sizes the thumbnails and clears them, colour to opaque white and grey to 0: a raster's size
    // fitted into 40 x 40 for images and texts, 28 x 40 for a comic page (40 x 28 for a spread),
    // the bounds fitted into 40 x 40 for the rest.
    void ResetThumbnail();
    // Draws the object into a thumbnail pair of any size: a raster scaled down by area average
    // (8- and 1-bit rasters into the grey image), a sketch of the page of a comic page, and any
    // other object rendered anti-aliased over its bounds grown by an eighth on each side (a 3D
    // scene over its bounds) into the cleared colour image.
    void DrawThumbnail(CImage32* image, CImage8* mask) const;
    // DrawThumbnail into the object's own thumbnails.
    void UpdateThumbnail();
    // Lays the text of a text object out again into its raster with the owner's resolution: a
    // 32-bit raster when the object is anti-aliased, edged or turned (its glyphs in the object's
    // colour), else a 1-bit one; the position stays. False, with the raster as it was, for another
    // kind, without an owner, or when the text is refused (see CTextBalloon).
    bool RenderText();
    // What RenderText of a text with these settings (the object's text and its anti-aliasing)
    // holds at its most, found before it runs: the bits (32 or 1) and size of the raster it makes,
    // and the work of laying the text out, that raster's picture among it (the raster's tiles and
    // levels come on top). False when the text would not be laid out.
    struct TTextLayout {
        int bits = 0;
        int64_t width = 0, height = 0;
        int64_t work = 0;
    };
    static bool MeasureTextLayout(const CTextBalloon& text, bool antialias, int dpi, TTextLayout* layout);
    // Draws the object into the target through the mapping of the parameters (object rendering,
    // vector/manga_vector_render.cpp). False only when a 3D scene lies wholly outside the target.
    bool Render(CImage32* target, const TRenderParams& params) const;
    // The rectangle of the target (not clipped to it) that Render at these parameters covers with
    // opaque pixels whatever the target held before: a plain rectangle at full opacity, every pixel
    // of it then *colour (when given). Empty for every other object.
    NRECT OpaqueCover(const TRenderParams& params, uint32_t* colour = nullptr) const;
    // What Render rebuilds besides the pixels (the outline picking reads and the editing outline),
    // for a drawing whose pixels the caller lays down itself (its OpaqueCover filled).
    void BuildGeometry(const CImage32& target, const TRenderParams& params) const;

private:
    // The whole-canvas transforms share one road: points by the point rule, the rectangle by the
    // rectangle rule, then rasters, fills and thumbnails by the operation.
    enum class CanvasTurn { kRight, kLeft, kHalf, kMirror, kUpsideDown };
    void TurnWithCanvas(CanvasTurn turn);
    // The end of every raster setter: kind, depth and rectangle of the raster just made, then its
    // reduced levels; answers made.
    bool AdoptRaster(int8_t kind, int32_t depth, int32_t w, int32_t h, bool made);
};

}  // namespace tavu
