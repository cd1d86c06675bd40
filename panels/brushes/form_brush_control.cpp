#include "panels/brushes/form_brush_control.h"

namespace tavu {

TFormBrushControl* FormBrushControl = nullptr;

TFormBrushControl::TFormBrushControl()
    : TForm("TFormBrushControl", platform::TFormStyle::StayOnTop, platform::TBorderStyle::ToolWindow) {
    FormBrushControl = this;
}

TFormBrushControl::~TFormBrushControl() {
    if (FormBrushControl == this) FormBrushControl = nullptr;
    DestroyComponents();
}

void TFormBrushControl::FollowCurrentBrush() {}
void TFormBrushControl::Redraw() {}
void TFormBrushControl::RefreshStatus() {}

}  // namespace tavu
