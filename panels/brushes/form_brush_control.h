// The brush size window: the drawing size, minimum width and opacity of the brush the current tool
// paints with, on three sliders beside a preview of the dab.
#pragma once

#include "platform/forms_form.h"

namespace tavu {

class TFormBrushControl : public platform::TForm {
public:
    TFormBrushControl();
    ~TFormBrushControl() override;

    bool visibleFlag = false;

    // Points the paint state's stroke at the brush of the current tool and loads the sliders.
    void FollowCurrentBrush();
    void Redraw();
    void RefreshStatus();
};

extern TFormBrushControl* FormBrushControl;

}  // namespace tavu
