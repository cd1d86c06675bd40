// The brush size window: the drawing size, minimum width and opacity of the brush the current tool
// paints with, on three sliders beside a preview of the dab at the canvas zoom, and the options of
// the brush below them. A click on the preview resets the size to the brush's own; while the size
// slider is dragged the canvas shows the size.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "panels/brushes/brush_control_view.h"
#include "platform/forms_form.h"
#include "widgets/tool_window.h"

namespace platform {
class TImage;
class TStatusBar;
}  // namespace platform

namespace tavu {

class TFormBrushControl : public TToolWindow {
public:
    TFormBrushControl();
    ~TFormBrushControl() override;

    platform::TImage* ImageBrushSize;
    platform::TImage* ImageBrushRate;
    platform::TImage* ImageBrushTrans;
    platform::TImage* ImageBrushUnchecked;
    platform::TImage* ImageBrushChecked;
    platform::TStatusBar* StatusBar;

    CImageView icons[3];
    CImageView checks[2];
    CMangaBrushControlView view;
    uint8_t pressedButton = 0;
    int32_t lastValue = 0;
    uint32_t resetTime = 0;
    bool pointerInside = false;

    void FormCreate(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);

    void ResetPosition();
    void SavePlacement();
    void UpdateHeight();
    // Points the paint state's stroke at the brush of the current tool and loads the sliders.
    void FollowCurrentBrush();
    // 0 the size, 1 the minimum width, 2 the opacity.
    void ShowValueStatus(int32_t value);
    void RefreshStatus() { ShowValueStatus(lastValue); }
    void Redraw();
    void TrackPointerLeave();
    // The size slider follows the brush's drawing size (after the canvas changed it).
    void SyncSizeSlider();
};

extern TFormBrushControl* FormBrushControl;

}  // namespace tavu
