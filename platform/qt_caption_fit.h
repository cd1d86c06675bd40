// Controls sized by their caption (platform/ only). The forms of the program were laid out for the
// fonts of another system; with the fonts installed here a caption may need more room than its
// control was given. Check boxes, radio buttons and labels therefore grow to show their whole
// caption, from their left edge and never narrower than they were laid out, whenever their caption
// or font changes; no other control moves.
#pragma once

#include <QEvent>
#include <algorithm>
#include <functional>

#include "platform/qt_hosts.h"

namespace platform::detail {

template <class Base>
class CaptionHost : public Host<Base> {
public:
    using Host<Base>::Host;
    // Called when the font or style changes the room the caption needs.
    std::function<void()> refit;

protected:
    void changeEvent(QEvent* e) override {
        Base::changeEvent(e);
        if ((e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) && refit) refit();
    }
};

// Widens the widget to its caption's need, keeping at least the laid-out width.
inline void FitCaption(QWidget* widget, int laidOutWidth) {
    const int width = std::max(laidOutWidth, widget->sizeHint().width());
    if (width != widget->width()) widget->resize(width, widget->height());
}

}  // namespace platform::detail
