// The property block of a vector object. The field names are also the attribute names under
// which the document files keep them (kind by its type name, colour as "c", line width as "r",
// the minimum width ratio as "m").
#pragma once

#include <cstdint>
#include <string>

#include "vector/comic_page_prop.h"

namespace tavu {

struct TMangaVectorProp {
    // Object kinds. A new object has kind 0 until a builder gives it one; 4 is reserved: nothing
    // makes it, and only IsShapeKind counts it.
    static constexpr int8_t kNone = 0;
    static constexpr int8_t kRect = 1;
    static constexpr int8_t kPolygon = 2;
    static constexpr int8_t kEllipse = 3;
    static constexpr int8_t kReserved = 4;
    static constexpr int8_t kFrame = 5;
    static constexpr int8_t kFrameRect = 6;
    static constexpr int8_t kImage = 11;
    static constexpr int8_t kText = 12;
    static constexpr int8_t kStroke = 20;
    static constexpr int8_t kLine = 21;
    static constexpr int8_t kComicPage = 30;
    static constexpr int8_t kScene3D = 31;

    int8_t kind = kNone;
    bool visible = true;
    // Shown in the object list; Shift-JIS.
    std::string name;
    // Drawing colour 0xAARRGGBB; the text colour of text objects.
    uint32_t color = 0xff000000;
    uint8_t alpha = 255;
    // Anti-aliased drawing (anti-aliased glyphs for text).
    bool aa = false;
    // Even-odd fill rule of polygons.
    bool oddEven = false;
    // Pixels; frames, lines and strokes.
    int32_t lineWidth = 1;
    bool round = false;
    double roundRate = 1.0;
    // Strokes: the width ratio at zero pressure, and whether the width follows the pressure.
    double minWidthRate = 0.0;
    bool pressureWidth = true;
    // Placed images: resolution, scale and repetitions.
    int32_t dpi = 600;
    double zoomx = 1.0;
    double zoomy = 1.0;
    int32_t repeatx = 1;
    int32_t repeaty = 1;
    TComicPageProp comicPage;
    // Taken by a copy from the object window or an edit copy; the document clears it for every
    // object after a paste and on undo and redo.
    bool cutMark = false;

    TMangaVectorProp() { SetDefault(); }
    // Kind 0, no name, the submission page and every other field at its default.
    void SetDefault();

    // Placed by `rect`: position edits, quarter turns and flips move the rectangle.
    bool IsRectKind() const {
        return kind == kRect || kind == kEllipse || kind == kFrameRect || kind == kImage || kind == kText ||
               kind == kScene3D;
    }
    // Plain rectangle shapes.
    bool IsRectShapeKind() const { return kind == kRect || kind == kEllipse || kind == kFrameRect; }
    // Resized by handles: the rectangle shapes and 3D scenes.
    bool IsBoxKind() const { return IsRectShapeKind() || kind == kScene3D; }
    // Defined by `points`.
    bool IsPointListKind() const { return kind == kPolygon || kind == kFrame || kind == kLine; }
    // Defined by `strokePoints`.
    bool IsStrokeKind() const { return kind == kStroke; }
    bool IsPathKind() const { return IsPointListKind() || IsStrokeKind(); }
    // Drawn with `lineWidth`.
    bool HasLineWidth() const {
        return kind == kFrame || kind == kFrameRect || kind == kStroke || kind == kLine;
    }
    bool HasRoundCorners() const { return kind == kRect || kind == kPolygon; }
    bool IsShapeKind() const { return (kind >= kRect && kind <= kFrame) || kind == kStroke || kind == kLine; }
    // The comic page guide never moves.
    bool IsMovableKind() const { return kind != kComicPage; }
};

// The type name of a kind in the document files ("rect", "poly", ...); null for kinds that have
// none (0, 4 and the brush stroke).
const char* VectorKindTypeName(int8_t kind);
// The kind of a type name, or 0 for a name no kind has.
int8_t VectorKindFromTypeName(const std::string& name);

}  // namespace tavu
