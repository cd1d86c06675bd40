#include "platform/forms_paint_box.h"

#include "platform/gdi_canvas.h"
#include "platform/paint_retry.h"
#include "platform/qt_hosts.h"

namespace platform {

TPaintBox::TPaintBox(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QWidget>(this);
    // Draws nothing itself: the parent's picture shows through.
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->resize(105, 105);
    AttachWidget(w);
}

TPaintBox::~TPaintBox() {
    delete canvas_;
}

TCanvas* TPaintBox::Canvas() {
    if (!canvas_) canvas_ = new TCanvas(this);
    return canvas_;
}

void TPaintBox::UpdateMouseThrough() {
    if (!widget_) return;
    // The widget stays shown while hidden, so the parent keeps its picture under it; it only stops
    // taking the mouse.
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !Visible() || !Enabled());
}

void TPaintBox::SetVisible(bool visible) {
    if (visible == Visible()) return;
    SetVisibleState(visible);
    UpdateMouseThrough();
    if (parent_) parent_->Invalidate();
}

void TPaintBox::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    UpdateMouseThrough();
}

void TPaintBox::Invalidate() {
    if (auto* s = detail::SurfaceOf(parent_)) {
        s->RequestPaint();
        s->update(widget_->geometry());
    }
}

void TPaintBox::Repaint() {
    if (auto* s = detail::SurfaceOf(parent_)) {
        s->RequestPaint();
        detail::PaintNow(s, [&] { s->repaint(widget_->geometry()); });
    }
}

void TPaintBox::PaintWindowless() {
    Fire(OnPaint, this);
}

}  // namespace platform
