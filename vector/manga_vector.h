// One object of a vector layer: a shape, panel frame, line, brush stroke, placed image, text
// balloon, comic page guide or 3D scene. A vector layer holds up to 1024 of them in a
// class_array2, which creates objects with the default constructor and deletes them through the
// destructor; the object owns every member.
#pragma once

#include <vector>

#include "document/filler.h"
#include "image/rect.h"
#include "image/vector2.h"
#include "vector/shape2.h"

namespace tavu {

class CMangaEngine;

class CMangaVector {
public:
    // The document whose canvas size and resolution the object uses; not owned, null until the
    // layer or the reader sets it.
    CMangaEngine* owner = nullptr;
    // Up to 32 gradient or texture fills of the object's interior.
    CFiller fills;
    // Position and size in canvas pixels of the kinds placed by a rectangle; empty in a new object.
    NRECT rect;
    // Corner points of polygons, frames and lines, in canvas pixels.
    std::vector<CVector2<double>> points;
    // Caches of the outline geometry; never copied with the object.
    std::vector<CVector2<double>> outline;
    std::vector<CVector2<double>> shapePoints;
    CShape2 shape;
    // Rotation in radians, and the sum of the angles layer rotations have turned the object by.
    double rot = 0;
    double rotationTotal = 0;

    // An empty object: no owner, no fills, empty point lists and an empty rectangle.
    CMangaVector();
    ~CMangaVector();
    CMangaVector(const CMangaVector&) = delete;
    CMangaVector& operator=(const CMangaVector&) = delete;
};

}  // namespace tavu
