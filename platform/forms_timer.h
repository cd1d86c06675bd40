// A timer component. It is created stopped; Enabled starts it, and setting Interval restarts the period.
// An interval of 0 never ticks; late ticks do not pile up; ticks go on inside modal dialogs, menus and
// message pumps, but not in a modal dialog's loop once its result is set.
#pragma once

#include "platform/forms_component.h"
#include "platform/forms_types.h"

class QTimer;

namespace platform {

class TTimer : public TComponent {
public:
    TTimer(TComponent* owner, std::string name, int interval = 1000);
    ~TTimer() override;
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // What a tick does (tests call it directly).
    void Tick();

    TNotifyEvent OnTimer;

private:
    void Restart();
    QTimer* timer_;
    int interval_;
    bool enabled_ = false;
};

}  // namespace platform
