#include "platform/forms_button.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "platform/forms_form.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

TButton::TButton(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QPushButton>(this);
    w->clickByWidget = true;
    w->setAutoDefault(false);
    w->resize(75, 25);
    QObject::connect(w, &QPushButton::clicked, w, [this] { Click(); });
    AttachWidget(w);
}

void TButton::ApplyCaption() {
    static_cast<QPushButton*>(widget_)->setText(ToQString(Caption()));
}

void TButton::SetDefault(bool d) {
    default_ = d;
    static_cast<QPushButton*>(widget_)->setDefault(d);
}

void TButton::Click() {
    if (modalResult_ != 0)
        if (TForm* f = ParentForm()) f->SetModalResult(modalResult_);
    DoClick();
}

TBitBtn::TBitBtn(TWinControl* parent, std::string name, TBitBtnKind kind) : TButton(parent, std::move(name)) {
    SetKind(kind);
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    auto* w = static_cast<QPushButton*>(widget_);
    if (kind == TBitBtnKind::OK) {
        SetModalResult(mrOk);
        SetDefault(true);
        if (Caption().empty()) SetCaption("OK");
        w->setIcon(w->style()->standardIcon(QStyle::SP_DialogOkButton));
    } else if (kind == TBitBtnKind::Cancel) {
        SetModalResult(mrCancel);
        SetCancel(true);
        if (Caption().empty()) SetCaption("Cancel");
        w->setIcon(w->style()->standardIcon(QStyle::SP_DialogCancelButton));
    }
}

TSpeedButton::TSpeedButton(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QToolButton>(this);
    w->clickByWidget = true;
    w->setFocusPolicy(Qt::NoFocus);
    w->resize(23, 22);
    QObject::connect(w, &QToolButton::clicked, w, [this] {
        if (groupIndex_ > 0) SetDown(true);
        DoClick();
    });
    AttachWidget(w);
}

void TSpeedButton::ApplyCaption() {
    static_cast<QToolButton*>(widget_)->setText(StripAccelerators(ToQString(Caption())));
}

void TSpeedButton::SetFlat(bool flat) {
    static_cast<QToolButton*>(widget_)->setAutoRaise(flat);
}

void TSpeedButton::SetGlyph(const uint32_t* pixels, int width, int height) {
    QImage img(reinterpret_cast<const uchar*>(pixels), width, height, qsizetype(width) * 4,
               QImage::Format_ARGB32);
    auto* w = static_cast<QToolButton*>(widget_);
    w->setIcon(QIcon(QPixmap::fromImage(img.copy())));
    w->setIconSize(QSize(width, height));
}

bool TSpeedButton::Down() const {
    return static_cast<QToolButton*>(widget_)->isChecked();
}

void TSpeedButton::SetDown(bool down) {
    auto* w = static_cast<QToolButton*>(widget_);
    w->setCheckable(down || groupIndex_ > 0);
    w->setChecked(down);
    if (down && groupIndex_ > 0 && parent_) {
        for (int i = 0; i < parent_->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(parent_->Controls(i));
            if (other && other != this && other->groupIndex_ == groupIndex_) other->SetDown(false);
        }
    }
}

}  // namespace platform
