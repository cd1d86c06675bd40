/*
 * Stores the range and position, then pushes them to the toolkit's bar through Show, which
 * repaints a visible bar at once.
 */
#include "platform/forms_progress_bar.h"

#include <QProgressBar>
#include <algorithm>

#include "platform/paint_retry.h"
#include "platform/qt_hosts.h"

namespace platform {

TProgressBar::TProgressBar(TWinControl* parent, std::string name)
    : TRangeControl(parent, std::move(name), 100) {
    auto* w = new detail::Host<QProgressBar>(this);
    w->setTextVisible(false);
    w->resize(150, 16);
    AttachWidget(w);
    Show();
}

void TProgressBar::Show() {
    auto* w = static_cast<QProgressBar*>(widget_);
    // The toolkit's bar repaints itself at once when its value changes.
    detail::PaintNow(w, [&] {
        w->setRange(min_, std::max(min_, max_));
        // SetMin and SetMax leave position_ alone, so it is clamped here for display: position 80
        // shows as 50 after SetMax(50). The inner max keeps clamp's bounds in order.
        w->setValue(std::clamp(position_, min_, std::max(min_, max_)));
        if (w->isVisible()) w->repaint();
    });
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    Show();
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    Show();
}

void TProgressBar::SetPosition(int v) {
    position_ = std::clamp(v, min_, std::max(min_, max_));
    Show();
}

}  // namespace platform
