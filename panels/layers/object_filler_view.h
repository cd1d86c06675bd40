// The fill list of the current object in the object fill window: one 40-pixel row per fill, the
// last fill on top, with a visibility column, a preview and two lines of text. A press chooses the
// current fill (and in the first 20 pixels shows or hides it), a drag moves a fill to another
// place with one undo step. Also the gradient preview that the fill dialog and the tool options
// draw.
#pragma once

#include <cstdint>

#include "image/filler.h"
#include "image/filler_gradient.h"
#include "image/image_view.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

class CMangaEngine;
class CMangaUndo;
class CMangaView;

// A gradient of the shape, wrap and fill mode of the description across the image, over white (fill
// mode 0) or a checkerboard (fill mode 1), outlined; other shapes draw nothing.
void RenderGradientPreview(CImage32* image, const TFillerGradient& gradient);

// The fill list of the current object of the active vector layer, or null.
CFiller* GetCurrentObjectFills(CMangaEngine* document);

class CMangaViewFiller {
public:
    static constexpr int32_t kRowHeight = 40;

    int32_t pointerX = -1;
    int32_t pointerY = -1;
    int32_t downX = 0;
    int32_t downY = 0;
    bool ignoreNextPress = false;
    int32_t dragged = -1;
    platform::TScrollBar* scrollBar = nullptr;
    CImageView listImage;
    CImageView spare;

    void Layout(platform::HWND window, CFiller* fills, int32_t width, int32_t height);
    void Draw(platform::HWND window, CFiller* fills);
    uint32_t MouseDown(platform::HWND window, CMangaView* view, CFiller* fills, int32_t x, int32_t y, bool left);
    uint32_t MouseMove(platform::HWND window, CFiller* fills, int32_t x, int32_t y);
    uint32_t MouseUp(platform::HWND window, CMangaView* view, CFiller* fills, CMangaUndo* undo, int32_t x, int32_t y,
                     bool left);
    int32_t DoubleClick(platform::HWND window, CFiller* fills);
    int32_t HitRow(const CFiller* fills) const;
};

}  // namespace tavu
