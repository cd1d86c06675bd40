// The brush window: the brushes of the six brush sets, from which the user picks the brush to paint
// with. The brush chosen in the list becomes the paint state's current brush.
#pragma once

#include "platform/forms_form.h"

namespace tavu {

class TFormBrush : public platform::TForm {
public:
    TFormBrush();
    ~TFormBrush() override;

    bool visibleFlag = false;

    // The page that suits the current tool.
    void FollowCurrentTool();
};

extern TFormBrush* FormBrush;

}  // namespace tavu
