#include "platform/forms_timer.h"

#include <QTimer>

#include "platform/forms_control.h"
#include "platform/forms_form.h"

namespace platform {

TTimer::TTimer(TComponent* owner, std::string name, int interval)
    : TComponent(owner, std::move(name)), timer_(new QTimer), interval_(interval) {
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
        // A modal loop whose result is set ends before it runs any further handler, as a loop that
        // takes one message at a time does: a tick that came due meanwhile (a dialog's preview, a
        // window's readout) would run after the command that closed it, and were it to fail, tell a
        // failure of a command that has done its work. The timer ticks again at its next period.
        if (!ModalLoopEnding()) Tick();
    });
}

TTimer::~TTimer() {
    delete timer_;
}

void TTimer::Tick() {
    Fire(OnTimer, this);
}

void TTimer::Restart() {
    timer_->stop();
    if (enabled_ && interval_ > 0) timer_->start(interval_);
}

void TTimer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Restart();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

}  // namespace platform
