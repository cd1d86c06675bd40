/*
 * Paints a panel's background, bevels and caption into a retained image, and wraps the toolkit's
 * group box. A new bevel or panel caption only invalidates; DoPaint later rebuilds the whole
 * picture from the stored cuts and the caption. The group box does no painting here and hands its
 * title to the toolkit widget.
 */
#include "platform/forms_panel.h"

#include <QGroupBox>

#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

TPanel::TPanel(TWinControl* parent, std::string name) : TWinControl(parent, std::move(name)) {
    auto* w = new detail::SurfaceWidget(this, nullptr);
    w->resize(185, 41);
    AttachWidget(w);
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    outer_ = cut;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut cut) {
    inner_ = cut;
    Invalidate();
}

void TPanel::DoPaint() {
    auto* s = detail::SurfaceOf(this);
    QImage& img = s->Surface();
    {
        // The inner block ends this painter before TWinControl::DoPaint runs, so it no longer
        // holds the image then.
        QPainter p(&img);
        const QRect r(0, 0, widget_->width(), widget_->height());
        p.fillRect(r, s->Background());
        const QPalette& pal = widget_->palette();
        auto bevel = [&](const QRect& b, TBevelCut cut) {
            if (cut == TBevelCut::None) return;
            const QColor lt = pal.color(QPalette::Light), dk = pal.color(QPalette::Dark);
            const QColor tl = cut == TBevelCut::Raised ? lt : dk, br = cut == TBevelCut::Raised ? dk : lt;
            p.setPen(tl);
            p.drawLine(b.left(), b.top(), b.right(), b.top());
            p.drawLine(b.left(), b.top(), b.left(), b.bottom());
            p.setPen(br);
            p.drawLine(b.left(), b.bottom(), b.right(), b.bottom());
            p.drawLine(b.right(), b.top(), b.right(), b.bottom());
        };
        bevel(r, outer_);
        // The inner bevel lies one pixel inside the outer one, even if that is None: at 185 by 41
        // it runs from 1 to 183 across and 1 to 39 down.
        bevel(r.adjusted(1, 1, -1, -1), inner_);
        const QString caption = StripAccelerators(ToQString(Caption()));
        if (!caption.isEmpty()) {
            p.setPen(pal.color(QPalette::WindowText));
            p.setFont(widget_->font());
            p.drawText(r, Qt::AlignCenter, caption);
        }
    }
    TWinControl::DoPaint();
}

namespace {

class GroupBoxWidget : public detail::Host<QGroupBox> {
public:
    explicit GroupBoxWidget(TGroupBox* control) : Host<QGroupBox>(control) {}
};

}  // namespace

TGroupBox::TGroupBox(TWinControl* parent, std::string name) : TWinControl(parent, std::move(name)) {
    auto* w = new GroupBoxWidget(this);
    w->resize(185, 105);
    AttachWidget(w);
}

void TGroupBox::ApplyCaption() {
    // The cast holds because the constructor attached a GroupBoxWidget.
    static_cast<QGroupBox*>(widget_)->setTitle(ToQString(Caption()));
}

}  // namespace platform
