// The drawing surface of the stroke analysis window: one 48-pixel row per recorded stroke, newest
// at the top, showing the pressure along the stroke as grey columns, the pen's tilt and direction as
// needles every 16 pixels, and the stroke's number and sample count.
#pragma once

#include <cstdint>

#include "brush/stroke_analyzer.h"
#include "image/image_view.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

class CMangaViewStroke {
public:
    static constexpr int32_t kRowHeight = 48;

    explicit CMangaViewStroke(platform::TScrollBar* bar);
    ~CMangaViewStroke() = default;

    // Resizes the picture and sets the scroll bar over one row per stroke (none without a list).
    void Resize(platform::HWND window, const TStrokeList* strokes, int32_t width, int32_t height);
    // Draws the rows and copies the picture to the window at (0, 0); nothing without a list.
    void Draw(platform::HWND window, const TStrokeList* strokes);

    platform::TScrollBar* scrollBar;
    CImageView image;
};

}  // namespace tavu
