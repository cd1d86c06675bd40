#include "platform/forms_timer.h"

#include <QTimer>

#include "platform/forms_control.h"

namespace platform {

TTimer::TTimer(TComponent* owner, std::string name, int interval)
    : TComponent(owner, std::move(name)), timer_(new QTimer), interval_(interval) {
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Tick(); });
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
