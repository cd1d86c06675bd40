// A progress bar; every change is shown at once (long operations run between repaints).
#pragma once

#include "platform/forms_range_control.h"

namespace platform {

class TProgressBar : public TRangeControl {
public:
    TProgressBar(TWinControl* parent, std::string name);
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    void SetStep(int step) { step_ = step; }
    void StepIt() { SetPosition(position_ + step_ > max_ ? min_ : position_ + step_); }

private:
    void Show();
    int step_ = 10;
};

}  // namespace platform
