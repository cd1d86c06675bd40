/*
 * Check boxes and radio buttons over Qt's widgets, built alike. The user's clicks reach DoClick
 * through the clicked signal; changes by code go through SetChecked, which silences the widget and
 * calls DoClick itself. Each control keeps the width it was laid out with and hands that to
 * FitCaption when caption, bounds or the host's refit ask for it, so that growth is measured from
 * the layout and not from an earlier growth.
 */
#include "platform/forms_check_box.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/qt_caption_fit.h"
#include "platform/qt_text.h"

namespace platform {

TCheckBox::TCheckBox(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::CaptionHost<QCheckBox>(this);
    w->clickByWidget = true;
    w->setTristate(false);
    w->resize(97, 17);
    // The resize above does not pass through SetBounds, so the width is noted by hand.
    laidOutWidth_ = 97;
    w->refit = [this] {
        // widget_ is null until AttachWidget has run and again once the widget is destroyed.
        if (widget_) detail::FitCaption(widget_, laidOutWidth_);
    };
    // clicked comes from the user only; code changes fire OnClick in SetChecked.
    QObject::connect(w, &QCheckBox::clicked, w, [this] { DoClick(); });
    AttachWidget(w);
}

bool TCheckBox::Checked() const {
    return static_cast<QCheckBox*>(widget_)->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    auto* w = static_cast<QCheckBox*>(widget_);
    if (w->isChecked() == checked) return;
    {
        QSignalBlocker block(w);
        w->setChecked(checked);
    }
    DoClick();
}

void TCheckBox::ApplyCaption() {
    static_cast<QCheckBox*>(widget_)->setText(ToQString(Caption()));
    detail::FitCaption(widget_, laidOutWidth_);
}

void TCheckBox::SetBounds(int left, int top, int width, int height) {
    // The width asked for; Width() gives the widget's real one, which the caption may have made
    // larger.
    laidOutWidth_ = width;
    TControl::SetBounds(left, top, width, height);
    if (widget_) detail::FitCaption(widget_, laidOutWidth_);
}

TRadioButton::TRadioButton(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::CaptionHost<QRadioButton>(this);
    w->clickByWidget = true;
    w->resize(113, 17);
    laidOutWidth_ = 113;
    w->refit = [this] {
        if (widget_) detail::FitCaption(widget_, laidOutWidth_);
    };
    QObject::connect(w, &QRadioButton::clicked, w, [this] { DoClick(); });
    AttachWidget(w);
}

bool TRadioButton::Checked() const {
    return static_cast<QRadioButton*>(widget_)->isChecked();
}

void TRadioButton::SetChecked(bool checked) {
    auto* w = static_cast<QRadioButton*>(widget_);
    if (w->isChecked() == checked) return;
    {
        QSignalBlocker block(w);
        w->setChecked(checked);
    }
    // Only becoming checked counts as a click. Buttons that Qt unchecks in favour of this one do
    // not emit clicked, so they stay silent too.
    if (checked) DoClick();
}

void TRadioButton::ApplyCaption() {
    static_cast<QRadioButton*>(widget_)->setText(ToQString(Caption()));
    detail::FitCaption(widget_, laidOutWidth_);
}

void TRadioButton::SetBounds(int left, int top, int width, int height) {
    laidOutWidth_ = width;
    TControl::SetBounds(left, top, width, height);
    if (widget_) detail::FitCaption(widget_, laidOutWidth_);
}

}  // namespace platform
