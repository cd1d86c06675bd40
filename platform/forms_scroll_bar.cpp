/*
 * Wraps the toolkit's scroll bar but keeps position, range and page itself; the widget only
 * displays them. A user action arrives as a toolkit signal, becomes a code for UserScroll, passes
 * through OnScroll, which may alter the target, and ends in SetPosition. The setters of range and
 * position meet in SetParams, which stores, shows and then fires OnChange if the position moved.
 */
#include "platform/forms_scroll_bar.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdint>

#include "platform/qt_hosts.h"

namespace platform {

TScrollBar::TScrollBar(TWinControl* parent, std::string name, bool vertical)
    : TRangeControl(parent, std::move(name), 100) {
    auto* w = new detail::Host<QScrollBar>(this, vertical ? Qt::Vertical : Qt::Horizontal);
    w->scrollsWithWheel = true;
    w->clickByWidget = true;
    w->resize(vertical ? 17 : 121, vertical ? 121 : 17);
    QObject::connect(w, &QScrollBar::actionTriggered, w, [this, w](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                UserScroll(scLineDown);
                break;
            case QAbstractSlider::SliderSingleStepSub:
                UserScroll(scLineUp);
                break;
            case QAbstractSlider::SliderPageStepAdd:
                UserScroll(scPageDown);
                break;
            case QAbstractSlider::SliderPageStepSub:
                UserScroll(scPageUp);
                break;
            case QAbstractSlider::SliderToMinimum:
                UserScroll(scTop);
                break;
            case QAbstractSlider::SliderToMaximum:
                UserScroll(scBottom);
                break;
            case QAbstractSlider::SliderMove:
                UserScroll(scTrack, w->sliderPosition());
                break;
            default:
                break;
        }
        // Our position decides what the thumb shows.
        w->setSliderPosition(std::clamp(position_, min_, UserMax()));
    });
    QObject::connect(w, &QScrollBar::sliderReleased, w, [this, w] {
        // A release reports the final position first and the end of the scroll second.
        UserScroll(scPosition, w->sliderPosition());
        UserScroll(scEndScroll);
    });
    AttachWidget(w);
    Show();
}

namespace {

// Ranges may reach the ends of int: their sums are taken in 64 bits and held inside it.
int Clamped(int64_t v) {
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int TScrollBar::UserMax() const {
    if (page_ <= 0) return max_;
    // With range 0..100 and page 10 the thumb stops at 91. A page larger than the range would give
    // a limit below min_, so min_ is the floor.
    return std::max(min_, Clamped(int64_t(max_) - page_ + 1));
}

void TScrollBar::Show() {
    auto* w = static_cast<QScrollBar*>(widget_);
    // Blocked so that updating the widget does not signal back into the control.
    QSignalBlocker block(w);
    w->setRange(min_, UserMax());
    // The widget's page is held to the number of positions, 101 for 0..100.
    w->setPageStep(Clamped(std::clamp<int64_t>(page_, 0, std::max<int64_t>(0, int64_t(max_) - min_ + 1))));
    w->setSingleStep(std::max(1, smallChange_));
    w->setValue(std::clamp(position_, min_, UserMax()));
}

void TScrollBar::SetParams(int position, int min, int max) {
    // A reversed range collapses to the single position min, which also keeps the clamp below
    // valid.
    if (max < min) max = min;
    min_ = min;
    max_ = max;
    position = std::clamp(position, min_, max_);
    const bool changed = position != position_;
    position_ = position;
    Show();
    // Fired last, so a handler that reads the control or sets it again finds the new state already
    // stored and shown.
    if (changed) Fire(OnChange, this);
}

void TScrollBar::SetMin(int v) {
    SetParams(position_, v, max_);
}
void TScrollBar::SetMax(int v) {
    SetParams(position_, min_, v);
}
void TScrollBar::SetPosition(int v) {
    SetParams(v, min_, max_);
}

void TScrollBar::SetPageSize(int page) {
    if (page < 0 || page > int64_t(max_) - min_ + 1) return;
    SetRawPage(page);
}

void TScrollBar::SetRawPage(int page) {
    page_ = std::max(0, page);
    Show();
}

void TScrollBar::UserScroll(TScrollCode code, int trackPosition) {
    // 64 bits keep a step near the ends of int from overflowing before the clamp.
    int64_t pos = position_;
    switch (code) {
        case scLineUp:
            pos -= smallChange_;
            break;
        case scLineDown:
            pos += smallChange_;
            break;
        case scPageUp:
            pos -= largeChange_;
            break;
        case scPageDown:
            pos += largeChange_;
            break;
        case scPosition:
        case scTrack:
            pos = trackPosition;
            break;
        case scTop:
            pos = min_;
            break;
        case scBottom:
            pos = max_;
            break;
        case scEndScroll:
            break;
    }
    // The limit is max_, not UserMax: with 0..100 and page 10, scBottom offers 100 while the thumb
    // stands at 91.
    int scrollPos = int(std::clamp<int64_t>(pos, min_, max_));
    Fire(OnScroll, this, code, scrollPos);
    // SetPosition clamps again, since the handler may have put scrollPos outside the range.
    SetPosition(scrollPos);
}

}  // namespace platform
