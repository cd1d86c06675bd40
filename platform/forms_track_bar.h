// A slider. Setting Position (or a Min or Max that moves it) fires OnChange, as dragging does; setting
// the position it already has fires nothing. Unfocused, it leaves the wheel to its form.
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TTrackBar : public TControl {
public:
    TTrackBar(TWinControl* parent, std::string name, bool vertical = false);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    void SetFrequency(int ticks);

    TNotifyEvent OnChange;

private:
    void Show();
    void Apply(int v);
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
};

}  // namespace platform
