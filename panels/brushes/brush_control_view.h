// The client area of the brush size window: a 64 x 64 preview of the current brush's dab at the
// canvas zoom, three sliders (drawing size, minimum width, opacity) with their icons, and one row per
// option of the brush (a bar, or a check box for a 0..1 option). Dragging a slider or a bar writes
// the brush of the paint state's stroke at once.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "image/rect.h"
#include "platform/forms_types.h"
#include "widgets/multi_track_bar.h"

namespace tavu {

class CBrushInfo;
class CMangaControl;

class CMangaBrushControlView {
public:
    CImageView viewImage;
    CImageView previewImage;
    CMultiTrackBar sizeSlider;
    CMultiTrackBar rateSlider;
    CMultiTrackBar alphaSlider;
    const CImage32* sizeIcon = nullptr;
    const CImage32* rateIcon = nullptr;
    const CImage32* alphaIcon = nullptr;
    const CImage32* checkOffIcon = nullptr;
    const CImage32* checkOnIcon = nullptr;
    CMangaControl* paintState = nullptr;
    bool pressed = false;
    int32_t hoverX = -1;
    int32_t hoverY = -1;
    int32_t dragOption = 0;
    bool optionDragging = false;

    CMangaBrushControlView();
    ~CMangaBrushControlView();

    void Setup(const CImage32* size, const CImage32* rate, const CImage32* alpha, const CImage32* checkOff,
               const CImage32* checkOn, CMangaControl* paint);
    void Resize(int32_t width, int32_t height);
    // Draws everything and presents it at (0, 0) of the window when one is given.
    void Paint(platform::HWND window, double zoom);
    void MouseDown(int32_t x, int32_t y, int32_t button);
    void MouseMove(int32_t x, int32_t y, int32_t button);
    void MouseUp(int32_t x, int32_t y);
    static NRECT OptionBarRect(int32_t j) { return NRECT{77, 16 * j + 65, 100, 14}; }
    NRECT OptionCheckRect(int32_t j) const;
    static bool IsCheckOption(const CBrushInfo& brush, int32_t j);

private:
    CBrushInfo* Brush() const;
};

}  // namespace tavu
