// A slider. Setting Position (or a Min or Max that moves it) fires OnChange, as dragging does; setting
// the position it already has fires nothing. Unfocused, it leaves the wheel to its form.
#pragma once

#include "platform/forms_range_control.h"

namespace platform {

class TTrackBar : public TRangeControl {
public:
    TTrackBar(TWinControl* parent, std::string name, bool vertical = false);
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    void SetFrequency(int ticks);

    TNotifyEvent OnChange;

private:
    void Show();
    void Apply(int v);
};

}  // namespace platform
