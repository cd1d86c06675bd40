// The property block of a vector object and the page-guide settings of a comic page object. The
// field names are also the attribute names of the document files.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// The page guide of a comic page object, lengths in centimetres.
struct TComicPageProp {
    double innerWidth = 18.0;
    double innerHeight = 27.0;
    double outerWidth = 22.0;
    double outerHeight = 31.0;
    double cutSize = 0.3;
    bool open = false;
    double openOffset = 0.0;
};

struct TMangaVectorProp {
    // 0 until a builder gives the object its kind: 1 rect, 2 poly, 3 ellipse, 5 frame, 6 frect,
    // 11 img, 12 text, 20 stroke, 21 line, 30 comic, 31 3d.
    int8_t kind = 0;
    bool visible = true;
    // Shift-JIS.
    std::string name;
    uint32_t color = 0xff000000;
    uint8_t alpha = 255;
    bool aa = false;
    bool oddEven = false;
    int32_t lineWidth = 1;
    bool round = false;
    double roundRate = 1.0;
    double minWidthRate = 0.0;
    bool pressureWidth = true;
    int32_t dpi = 600;
    double zoomx = 1.0;
    double zoomy = 1.0;
    int32_t repeatx = 1;
    int32_t repeaty = 1;
    TComicPageProp comicPage;
    // Marks the objects a copy has taken; cleared after a paste and by undo and redo.
    bool cutMark = false;

    // Objects placed by `rect`.
    bool IsRectKind() const {
        return kind == 1 || kind == 3 || kind == 6 || kind == 11 || kind == 12 || kind == 31;
    }
    // Objects defined by `points`.
    bool IsPointListKind() const { return kind == 2 || kind == 5 || kind == 21; }
    bool IsStrokeKind() const { return kind == 20; }
    // Point-list and stroke objects.
    bool IsPathKind() const { return IsPointListKind() || IsStrokeKind(); }
};

}  // namespace tavu
