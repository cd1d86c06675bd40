// A progress bar; every change is shown at once (long operations run between repaints).
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TProgressBar : public TControl {
public:
    TProgressBar(TWinControl* parent, std::string name);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    void SetStep(int step) { step_ = step; }
    void StepIt() { SetPosition(position_ + step_ > max_ ? min_ : position_ + step_); }

private:
    void Show();
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
};

}  // namespace platform
