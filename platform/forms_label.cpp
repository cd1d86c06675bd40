#include "platform/forms_label.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>

#include "platform/qt_caption_fit.h"
#include "platform/qt_text.h"

namespace platform {

TLabel::TLabel(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::CaptionHost<QLabel>(this);
    w->setTextFormat(Qt::PlainText);
    w->resize(32, 13);
    // A new font changes the room the text needs.
    w->refit = [this] {
        if (widget_) FitToText();
    };
    AttachWidget(w);
}

void TLabel::ApplyCaption() {
    auto* w = static_cast<QLabel*>(widget_);
    w->setText(StripAccelerators(ToQString(Caption())));
    FitToText();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    // Never narrower than the text, also when the bounds come after the caption.
    TControl::SetBounds(left, top, std::max(width, widget_ ? widget_->sizeHint().width() : 0), height);
}

void TLabel::FitToText() {
    // Labels size themselves to their text, as the platform's auto-sized labels do.
    const QSize hint = widget_->sizeHint();
    SetBounds(Left(), Top(), hint.width(), std::max(Height(), hint.height()));
}

void TLabel::SetFontColor(int32_t colorref) {
    fontColor_ = colorref < 0 ? -1 : colorref;
    auto* w = static_cast<QLabel*>(widget_);
    QPalette pal = w->palette();
    if (colorref < 0)
        pal.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    else
        pal.setColor(QPalette::WindowText,
                     QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF));
    w->setPalette(pal);
}

void TLabel::SetAlignment(int alignment) {
    auto* w = static_cast<QLabel*>(widget_);
    w->setAlignment(alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
}

}  // namespace platform
