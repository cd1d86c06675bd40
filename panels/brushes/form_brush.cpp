#include "panels/brushes/form_brush.h"

namespace tavu {

TFormBrush* FormBrush = nullptr;

TFormBrush::TFormBrush() : TForm("TFormBrush", platform::TFormStyle::StayOnTop, platform::TBorderStyle::SizeToolWin) {
    FormBrush = this;
}

TFormBrush::~TFormBrush() {
    if (FormBrush == this) FormBrush = nullptr;
    DestroyComponents();
}

void TFormBrush::FollowCurrentTool() {}

}  // namespace tavu
