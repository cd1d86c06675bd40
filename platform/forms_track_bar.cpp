/*
 * Wraps a Qt slider so that the position lives in the range control's fields and the widget merely
 * displays it. User moves and setters both end in Apply, which clamps, stores, redraws through
 * Show and fires OnChange for a real change.
 */
#include "platform/forms_track_bar.h"

#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

#include "platform/qt_hosts.h"

namespace platform {

TTrackBar::TTrackBar(TWinControl* parent, std::string name, bool vertical)
    : TRangeControl(parent, std::move(name), 10) {
    auto* w = new detail::Host<QSlider>(this, vertical ? Qt::Vertical : Qt::Horizontal);
    w->wheelNeedsFocus = true;
    w->clickByWidget = true;
    // The platform's vertical sliders have their minimum at the top.
    if (vertical) w->setInvertedAppearance(true);
    w->setTickPosition(QSlider::TicksBelow);
    w->resize(vertical ? 45 : 150, vertical ? 150 : 45);
    QObject::connect(w, &QSlider::valueChanged, w, [this](int v) { Apply(v); });
    AttachWidget(w);
    Show();
}

void TTrackBar::Show() {
    auto* w = static_cast<QSlider*>(widget_);
    // Without the blocker, setRange or setValue would emit valueChanged and re-enter Apply.
    QSignalBlocker block(w);
    w->setRange(min_, std::max(min_, max_));
    w->setValue(position_);
}

void TTrackBar::Apply(int v) {
    v = std::clamp(v, min_, std::max(min_, max_));
    if (v == position_) return;
    position_ = v;
    Show();
    Fire(OnChange, this);
}

void TTrackBar::SetMin(int v) {
    min_ = v;
    Show();
    // Raising min to 5 with the position at 3 and max at 10 makes Apply clamp 3 to 5 and fire
    // OnChange once.
    Apply(position_);
}

void TTrackBar::SetMax(int v) {
    max_ = v;
    Show();
    Apply(position_);
}

void TTrackBar::SetPosition(int v) {
    Apply(v);
}

void TTrackBar::SetFrequency(int ticks) {
    static_cast<QSlider*>(widget_)->setTickInterval(ticks);
}

}  // namespace platform
