// One object of a vector layer: a shape, panel frame, line, brush stroke, placed image, text
// balloon, comic page guide or 3D scene. A vector layer holds up to 1024 of them in a
// class_array2, which creates objects with the default constructor and deletes them through the
// destructor; the object owns every member.
//
// What the document and its layers use of an object is here: its properties and geometry, its
// rasters, the deep copy, moving, turning and scaling of point lists, bounds, thumbnails and a
// plain drawing of its outline. The builders of every kind, text layout and the full renderer come
// with the vector objects.
#pragma once

#include <cstdint>
#include <vector>

#include "document/filler.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"
#include "image/rect.h"
#include "image/vector2.h"
#include "vector/manga_vector_prop.h"
#include "vector/shape2.h"
#include "vector/stroke_point.h"
#include "vector/text_balloon.h"

namespace tavu {

class CMangaEngine;
struct TRenderParams;

class CMangaVector {
public:
    // The document whose canvas size and resolution the object uses; not owned, null until the
    // layer or the reader sets it.
    CMangaEngine* owner = nullptr;
    TMangaVectorProp prop;
    // Bits per pixel of the raster of placed images and texts (32, 8 or 1); 0 without a raster.
    int32_t rasterDepth = 0;
    CImageTile32 tiles32;
    CImageTile8 tiles8;
    CImageTile1 tiles1;
    // Reduced levels of the rasters; level 0 of each is the grid itself.
    CMangaMipmap32 mipmap32;
    CMangaMipmap8 mipmap8;
    CMangaMipmap1 mipmap1;
    CTextBalloon text;
    // Up to 32 gradient or texture fills of the object's interior.
    CFiller fills;
    // Position and size in canvas pixels of the kinds placed by a rectangle; empty in a new object.
    NRECT rect;
    // Corner points of polygons, frames and lines, in canvas pixels.
    std::vector<CVector2<double>> points;
    // Points of a brush-stroke object.
    std::vector<CStrokePoint> strokePoints;
    // The object list's thumbnails: colour, and grey for rasters of 8 and 1 bits.
    CImage32 thumbnail;
    CImage8 thumbnailMask;
    // Caches of the outline geometry; never copied with the object.
    std::vector<CVector2<double>> outline;
    std::vector<CVector2<double>> shapePoints;
    CShape2 shape;
    // Rotation in radians, and the sum of the angles layer rotations have turned the object by.
    double rot = 0;
    double rotationTotal = 0;

    // An empty object: no owner, kind 0, no fills, empty point lists and an empty rectangle.
    CMangaVector();
    ~CMangaVector();
    CMangaVector(const CMangaVector&) = delete;
    CMangaVector& operator=(const CMangaVector&) = delete;

    void SetOwner(CMangaEngine* document) { owner = document; }
    // Deep copy of the source, owned by the document: properties, geometry, the raster of images
    // and texts with its reduced levels, stroke points and thumbnails; not the outline caches.
    void Assign(const CMangaVector& source, CMangaEngine* document);

    // Turns the points of point-list and stroke objects by the angle (radians, clockwise on screen)
    // about (cx, cy); other kinds stay as they are.
    void RotateAbout(double angle, double cx, double cy);
    // Scales the geometry: rectangles and their positions (unless aboutOwnCorner), image zoom,
    // points (about their smallest corner with aboutOwnCorner) and line widths.
    void Scale(double sx, double sy, bool aboutOwnCorner);

    // Integer bounds in canvas pixels; never empty (at least 1 x 1).
    NRECT GetBounds() const;
    // (x + width / 2, y + height / 2) of the bounds, halves truncated.
    void GetCenter(double* x, double* y) const;

    // Sizes the thumbnails (40 x 40 box) and clears them: colour to opaque white, grey to 0.
    void ResetThumbnail();
    // Redraws the thumbnails from the object.
    void UpdateThumbnail();
    // Lays the text of a text object out again into its raster.
    void RenderText();
    // Draws the object into the target through the mapping of the parameters.
    void Render(CImage32* target, const TRenderParams& params) const;

    // Moves (manga_vector_turns.cpp): the rectangle, the points or the stroke points, and the
    // fills, by whole pixels.
    void Offset(int32_t dx, int32_t dy);
    // Whole-canvas turns and mirrors inside the owner's canvas (W x H before the turn): points,
    // rectangles, an image's raster and the thumbnails follow. The object must have an owner.
    void Rotate90CW();
    void Rotate90CCW();
    void Rotate180();
    void FlipHorizontal();
    void FlipVertical();
};

}  // namespace tavu
