// A control that holds a position in a range (scroll bars, sliders, progress bars). The range and
// the position are read alike; each control sets them in its own way, for each clamps the position
// and fires its events differently.
#pragma once

#include <string>
#include <utility>

#include "platform/forms_control.h"

namespace platform {

class TRangeControl : public TControl {
public:
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }

protected:
    TRangeControl(TWinControl* parent, std::string name, int max)
        : TControl(parent, std::move(name)), max_(max) {}
    int min_ = 0;
    int max_;
    int position_ = 0;
};

}  // namespace platform
