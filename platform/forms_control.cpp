/*
 * Gives the controls their common behaviour over Qt widgets, in three layers. TControl keeps the
 * state, such as parent, visibility and caption, and passes it to its widget; TWinControl adds the
 * list of children and lays them out by alignment and anchors; the helpers in detail turn Qt's
 * events into calls of the Do methods, which fire the handlers. A widget carries its control's
 * pointer as a property, the way back from Qt to the form model. SurfaceWidget keeps a picture of
 * what was drawn, so that an ordinary repaint copies it without running OnPaint.
 */
#include "platform/forms_control.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

#include "platform/forms_form.h"
#include "platform/gdi_font_vertical.h"
#include "platform/input_cursors.h"
#include "platform/paint_retry.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"
#include "platform/services_message_box.h"

namespace platform {

void SetCapture(HWND control) {
    if (!control) return;
    // A form's mouse events arrive in its client area, not in the window around it (menu bar and
    // frame), so that is where the mouse must go.
    QWidget* target = control->Widget();
    if (auto* form = dynamic_cast<TForm*>(control)) target = form->ContainerWidget();
    if (target) target->grabMouse();
}

void ReleaseCapture() {
    // The grab is the application's, not one control's: whichever widget holds it lets go, and
    // without one nothing happens.
    if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
}

HWND GetCapture() {
    return detail::ControlOf(QWidget::mouseGrabber());
}

// ---- TControl ----

TControl::TControl(TWinControl* parent, std::string name)
    : TComponent(parent ? static_cast<TComponent*>(parent->ParentForm()) : nullptr, std::move(name)),
      parent_(parent) {
    // The parent's form owns and deletes the control, while the parent itself only lists it for
    // layout and painting.
    if (parent_) parent_->children_.push_back(this);
}

// The null pointer argument only selects this overload, for a control with an owner but no parent.
TControl::TControl(TComponent* owner, std::string name, std::nullptr_t)
    : TComponent(owner, std::move(name)) {}

TControl::~TControl() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (widget_) {
        QWidget* w = widget_;
        widget_ = nullptr;
        // The handler of destroyed would write into a control that is going, so it is cut off
        // first. Unbinding keeps ControlOf from returning this control for events that Qt sends
        // while the widget is deleted.
        QObject::disconnect(w, &QObject::destroyed, nullptr, nullptr);
        detail::BindWidget(w, nullptr);
        delete w;
    }
}

void TControl::AttachWidget(QWidget* widget) {
    widget_ = widget;
    // Qt deletes child widgets together with their parent, so a control can lose its widget before
    // it goes itself. widget_ turns null then, which is why the methods here test it.
    QObject::connect(widget, &QObject::destroyed, widget, [this] { widget_ = nullptr; });
    if (parent_ && parent_->ContainerWidget() && widget->parentWidget() != parent_->ContainerWidget())
        widget->setParent(parent_->ContainerWidget());
    // Comes after setParent, which hides the widget. Without a parent it stays hidden, as it would
    // otherwise appear as a window of its own.
    widget->setVisible(visible_ && parent_ != nullptr);
    widget->setEnabled(enabled_);
}

TForm* TControl::ParentForm() const {
    return parent_ ? parent_->ParentForm() : nullptr;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // The control must be off the list by now, or the old parent would keep its place for it.
        parent_->AlignControls();
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (widget_) {
        // Qt moves a widget to (0, 0) and hides it when its parent changes, so position and
        // visibility are put back afterwards.
        const QRect g = widget_->geometry();
        widget_->setParent(parent_ ? parent_->ContainerWidget() : nullptr);
        widget_->setGeometry(g);
        widget_->setVisible(visible_ && parent_);
    }
    AlignParent();
}

int TControl::Left() const {
    return widget_ ? widget_->x() : 0;
}
int TControl::Top() const {
    return widget_ ? widget_->y() : 0;
}
int TControl::Width() const {
    return widget_ ? widget_->width() : 0;
}
int TControl::Height() const {
    return widget_ ? widget_->height() : 0;
}
int TControl::ClientWidth() const {
    return Width();
}
int TControl::ClientHeight() const {
    return Height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (!widget_) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    const QRect r(left, top, width, height);
    // Unchanged bounds spare both layouts below.
    if (widget_->geometry() == r) return;
    widget_->setGeometry(r);
    // The children follow the new size first; then the parent has its say, since the place of an
    // aligned control is the parent's to decide.
    if (auto* wc = dynamic_cast<TWinControl*>(this)) wc->AlignControls();
    AlignParent();
}

void TControl::SetAlign(TAlign align) {
    if (align_ == align) return;
    align_ = align;
    AlignParent();
}

void TControl::AlignParent() {
    // An unaligned control takes no room from its siblings, so there is nothing to lay out again.
    if (parent_ && align_ != TAlign::None) parent_->AlignControls();
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Without a parent only the wish is recorded; SetParent applies it later.
    if (widget_ && parent_) widget_->setVisible(visible);
    if (parent_ && align_ != TAlign::None) parent_->AlignControls();
}

// Goes by the wishes recorded up the parent chain, not by whether Qt has the window on the screen.
bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    ApplyCaption();
}

void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    if (widget_) widget_->setToolTip(ToQString(hint));
}

void TControl::SetCursor(int id) {
    if (cursor_ == id) return;
    cursor_ = id;
    if (widget_) ApplyCursor(widget_, id);
}

bool TControl::Focused() const {
    return widget_ && widget_->hasFocus();
}
bool TControl::CanFocus() const {
    return widget_ && Showing() && enabled_ && widget_->focusPolicy() != Qt::NoFocus;
}
void TControl::SetFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

void TControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (!widget_) return;
    // Without this, switching off the tab stop would turn a control that takes no focus into one
    // that takes it by a click. Other controls keep the click and are only passed over by Tab.
    if (widget_->focusPolicy() == Qt::NoFocus && !tabStop) return;
    widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetFont(const std::string& face, int pixelHeight, bool bold) {
    if (!widget_) return;
    // A control shows a vertical face's text in the horizontal family.
    QFont f(detail::QtFamilyOf(face));
    // QFont accepts no pixel size of 0 or less, so such a height becomes 12.
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    f.setBold(bold);
    widget_->setFont(f);
}

void TControl::SetImeEnabled(bool enabled) {
    if (widget_) widget_->setAttribute(Qt::WA_InputMethodEnabled, enabled);
    // The container can be another widget than the outer one, as in a form, so both get the
    // setting.
    if (auto* wc = dynamic_cast<TWinControl*>(this); wc && wc->ContainerWidget())
        wc->ContainerWidget()->setAttribute(Qt::WA_InputMethodEnabled, enabled);
}

void TControl::Invalidate() {
    if (widget_) widget_->update();
}

void TControl::Repaint() {
    if (widget_) detail::PaintNow(widget_, [this] { widget_->repaint(); });
}

void TControl::BringToFront() {
    if (widget_) widget_->raise();
    if (parent_) {
        // DoPaint goes through this list from its start, so the last entry is painted over the
        // others. The order also settles ties in AlignControls.
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.push_back(this);
    }
}

void TControl::SendToBack() {
    if (widget_) widget_->lower();
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.insert(list.begin(), this);
    }
}

namespace {

// The widget of the control's client area: a form's lies below its menu bar and its own caption.
const QWidget* ClientArea(const TControl* c) {
    auto* w = dynamic_cast<const TWinControl*>(c);
    const QWidget* area = w ? w->ContainerWidget() : nullptr;
    return area ? area : c->Widget();
}

}  // namespace

TPoint TControl::ClientToScreen(TPoint p) const {
    const QWidget* area = ClientArea(this);
    if (!area) return p;
    return detail::ToPoint(area->mapToGlobal(QPoint(p.x, p.y)));
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const QWidget* area = ClientArea(this);
    if (!area) return p;
    return detail::ToPoint(area->mapFromGlobal(QPoint(p.x, p.y)));
}

void TControl::SetMessageHook(TForm* form, int flags) {
    // Target and flags are set or cleared together: a null form or flags of 0 removes the hook.
    hookTarget_ = flags ? form : nullptr;
    hookFlags_ = form ? flags : 0;
}

void TControl::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    Fire(OnMouseDown, this, button, shift, x, y);
}
void TControl::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    Fire(OnMouseUp, this, button, shift, x, y);
}
void TControl::DoMouseMove(TShiftState shift, int x, int y) {
    Fire(OnMouseMove, this, shift, x, y);
}
void TControl::DoClick() {
    Fire(OnClick, this);
}
void TControl::DoDblClick() {
    Fire(OnDblClick, this);
}

bool TControl::DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) {
    // The general handler goes first, and the one for the direction runs only if it left handled
    // false: a delta of -120 fires OnMouseWheelDown, 120 OnMouseWheelUp. The answer tells
    // HostWheel whether to go on to the parent.
    bool handled = false;
    Fire(OnMouseWheel, this, shift, delta, screenPos, handled);
    if (handled) return true;
    if (delta < 0)
        Fire(OnMouseWheelDown, this, shift, screenPos, handled);
    else
        Fire(OnMouseWheelUp, this, shift, screenPos, handled);
    return handled;
}

void TControl::DoKeyDown(uint16_t& key, TShiftState shift) {
    Fire(OnKeyDown, this, key, shift);
}
void TControl::DoKeyUp(uint16_t& key, TShiftState shift) {
    Fire(OnKeyUp, this, key, shift);
}
void TControl::DoKeyPress(char& key) {
    Fire(OnKeyPress, this, key);
}

// ---- TWinControl ----

TWinControl::TWinControl(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {}
TWinControl::TWinControl(TComponent* owner, std::string name, std::nullptr_t)
    : TControl(owner, std::move(name), nullptr) {}

TWinControl::~TWinControl() {
    // The children are only unlinked, since their owner deletes them. Their destructors then no
    // longer reach for this list.
    for (TControl* c : children_) c->parent_ = nullptr;
    children_.clear();
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

void TWinControl::SetColor(int32_t colorref) {
    color_ = colorref;
    if (auto* s = detail::SurfaceOf(this)) {
        s->RequestPaint();
        // The fill wipes what was drawn, hence the request to draw again. A picture not made yet
        // takes the new colour from Background at its first use.
        if (s->HasSurface()) s->Surface().fill(s->Background());
        s->update();
    }
}

void TWinControl::AlignControls() {
    QWidget* container = ContainerWidget();
    // Setting a child's geometry can lead back here, for example when the OnResize handler of an
    // aligned child sets its bounds; the flag ends that circle.
    if (!container || aligning_) return;
    aligning_ = true;
    const int cw = container->width();
    const int ch = container->height();
    // Anchored controls keep their distance to the right and bottom edges.
    if (lastClientW_ >= 0) {
        // When the client area grows from 200 to 230, dx is 30: a control anchored left and right
        // gets 30 wider, one anchored only right moves by 30, one anchored only left stays.
        const int dx = cw - lastClientW_;
        const int dy = ch - lastClientH_;
        if (dx || dy) {
            for (TControl* c : children_) {
                // Aligned children get their place from the edges further down.
                if (c->align_ != TAlign::None || !c->widget_) continue;
                QRect g = c->widget_->geometry();
                if (c->anchors_ & akRight) {
                    if (c->anchors_ & akLeft)
                        g.setWidth(std::max(0, g.width() + dx));
                    else
                        g.moveLeft(g.left() + dx);
                }
                if (c->anchors_ & akBottom) {
                    if (c->anchors_ & akTop)
                        g.setHeight(std::max(0, g.height() + dy));
                    else
                        g.moveTop(g.top() + dy);
                }
                c->widget_->setGeometry(g);
            }
        }
    }
    // Noted even when nothing moved, so that the next change is measured from this size.
    lastClientW_ = cw;
    lastClientH_ = ch;

    // The room still free; each control placed at an edge moves that edge inwards by its own
    // height or width.
    int left = 0, top = 0, right = cw, bottom = ch;
    auto place = [&](TAlign kind) {
        std::vector<TControl*> list;
        for (TControl* c : children_)
            if (c->align_ == kind && c->visible_ && c->widget_) list.push_back(c);
        // Among controls of one alignment, the one nearer to its edge comes first.
        std::stable_sort(list.begin(), list.end(), [kind](TControl* a, TControl* b) {
            // Present positions decide, so moving a control past its neighbour changes their
            // order. Equal positions keep the order of the child list.
            const QRect ga = a->widget_->geometry(), gb = b->widget_->geometry();
            switch (kind) {
                case TAlign::Top:
                    return ga.top() < gb.top();
                case TAlign::Bottom:
                    return ga.top() + ga.height() > gb.top() + gb.height();
                case TAlign::Left:
                    return ga.left() < gb.left();
                case TAlign::Right:
                    return ga.left() + ga.width() > gb.left() + gb.width();
                default:
                    return false;
            }
        });
        for (TControl* c : list) {
            const QRect g = c->widget_->geometry();
            QRect n;
            switch (kind) {
                case TAlign::Top:
                    n = QRect(left, top, std::max(0, right - left), g.height());
                    top += g.height();
                    break;
                case TAlign::Bottom:
                    n = QRect(left, bottom - g.height(), std::max(0, right - left), g.height());
                    bottom -= g.height();
                    break;
                case TAlign::Left:
                    n = QRect(left, top, g.width(), std::max(0, bottom - top));
                    left += g.width();
                    break;
                case TAlign::Right:
                    n = QRect(right - g.width(), top, g.width(), std::max(0, bottom - top));
                    right -= g.width();
                    break;
                case TAlign::Client:
                    // Takes nothing off the free room, so several Client controls get the same
                    // rectangle and lie over each other.
                    n = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
                    break;
                default:
                    break;
            }
            if (n != g) {
                // Set directly, because SetBounds would call back into this layout; the child's
                // own children are therefore laid out here.
                c->widget_->setGeometry(n);
                if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->AlignControls();
            }
        }
    };
    // This order gives the corners away: Top and Bottom take the full width, Left and Right what
    // lies between them, Client the rest. In 200 x 100, a Top of height 20 and a Left of width 50
    // leave Client 150 x 80 at (50, 20).
    place(TAlign::Top);
    place(TAlign::Bottom);
    place(TAlign::Left);
    place(TAlign::Right);
    place(TAlign::Client);
    aligning_ = false;
}

void TWinControl::DoPaint() {
    // The control's own drawing comes first, so that the children drawn on it lie on top.
    Fire(OnPaint, this);
    for (TControl* c : children_)
        if (c->Visible()) c->PaintWindowless();
}

// Must stay in step with DoPaint: while there is no surface, paintEvent skips DoPaint when this
// answers false, and what it would have drawn does not appear.
bool TWinControl::DrawsWhenPainted() const {
    if (OnPaint) return true;
    for (const TControl* c : children_)
        if (c->Visible() && c->DrawsOnParent()) return true;
    return false;
}

void TWinControl::Invalidate() {
    // An update alone would copy the old picture to the screen again, so a new drawing is
    // requested first. Repaint does the same.
    if (auto* s = detail::SurfaceOf(this)) s->RequestPaint();
    TControl::Invalidate();
}

void TWinControl::Repaint() {
    if (auto* s = detail::SurfaceOf(this)) s->RequestPaint();
    TControl::Repaint();
}

void TWinControl::DoResize() {
    Fire(OnResize, this);
}

// ---- widget helpers ----

namespace detail {

static const char* const kControlProperty = "sorvelControl";

void BindWidget(QWidget* widget, TControl* control) {
    // Binding null leaves a valid property that holds 0, which ControlOf returns as null. The
    // property does not follow the control's lifetime, so the control unbinds itself when it goes.
    widget->setProperty(kControlProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(control)));
}

TControl* ControlOf(const QObject* object) {
    if (!object) return nullptr;
    const QVariant v = object->property(kControlProperty);
    return v.isValid() ? reinterpret_cast<TControl*>(v.value<quintptr>()) : nullptr;
}

TControl* ControlAt(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        // Asked before the window test, so that a window bound to a control, such as a form, is
        // still found. Inner widgets of Qt's composite ones carry no binding and are climbed
        // through.
        if (TControl* c = ControlOf(o)) return c;
        // A window of the toolkit's own (a file, colour or print dialog, a message box, a combo
        // list or menu) belongs to no control, though the form that opened it is its parent: what
        // happens in it stays in it.
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) return nullptr;
    }
    return nullptr;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton ButtonFromQt(Qt::MouseButton b) {
    if (b == Qt::RightButton) return mbRight;
    if (b == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

TPoint ToPoint(const QPoint& p) {
    return TPoint{p.x(), p.y()};
}

void HostPress(TControl* c, MouseState& s, QMouseEvent* e) {
    if (!c) return;
    if (e->button() == Qt::LeftButton) s.pressedLeft = true;
    c->DoMouseDown(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()),
                   int(e->position().x()), int(e->position().y()));
}

// True when the release completes a click: left button, pressed on this control before, let go
// within its rectangle, and no clicked signal of the widget to report it. The press is forgotten
// before these tests, so it cannot count for a later release.
bool HostRelease(TControl* c, MouseState& s, QMouseEvent* e, bool clickByWidget) {
    if (!c || e->button() != Qt::LeftButton) return false;
    const bool pressed = s.pressedLeft;
    s.pressedLeft = false;
    if (clickByWidget || !pressed || !c->Widget()) return false;
    return c->Widget()->rect().contains(e->position().toPoint());
}

void HostDoubleClick(TControl* c, MouseState& s, QMouseEvent* e) {
    if (!c) return;
    if (e->button() == Qt::LeftButton) {
        // Qt sends the second press of a double click as this event in place of a press. It is
        // noted as one here and passed to DoMouseDown below, marked ssDouble, so the release after
        // it can count as a click too.
        s.pressedLeft = true;
        c->DoDblClick();
    }
    c->DoMouseDown(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()) | ssDouble,
                   int(e->position().x()), int(e->position().y()));
}

void HostMove(TControl* c, QMouseEvent* e) {
    if (!c) return;
    c->DoMouseMove(ShiftFromQt(e->modifiers(), e->buttons()), int(e->position().x()), int(e->position().y()));
}

bool HostWheel(TControl* c, MouseState& s, QWheelEvent* e, bool skipOwn) {
    if (!c) return false;
    // A wheel notch is 120, but fine wheels and touchpads send less at a time, so the parts are
    // gathered. Three events of 50 make 150: one step of 120 is sent and 30 stays for the next
    // event.
    s.wheelRemainder += e->angleDelta().y();
    const TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
    const TPoint pos = ToPoint(e->globalPosition().toPoint());
    bool any = false;
    while (s.wheelRemainder >= 120 || s.wheelRemainder <= -120) {
        const int delta = s.wheelRemainder > 0 ? 120 : -120;
        s.wheelRemainder -= delta;
        bool handled = false;
        // Each step climbs from the control, or from its parent with skipOwn, until one handles
        // it. A step that none handles is used up all the same.
        for (TControl* t = skipOwn ? c->Parent() : c; t && !handled; t = t->Parent()) {
            handled = t->DoMouseWheel(shift, delta, pos);
        }
        any = any || handled;
    }
    return any;
}

// ---- SurfaceWidget ----

SurfaceWidget::SurfaceWidget(TWinControl* control, QWidget* parent)
    : Host<QWidget>(control, parent), owner_(control) {
    // Qt then does not erase the background before a paint, so each path through paintEvent has to
    // cover the whole exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor SurfaceWidget::Background() const {
    const int32_t c = owner_ ? owner_->Color() : -1;
    // A negative colour means none of its own. Otherwise red is in the lowest byte: 0xFF8000 gives
    // red 0, green 128, blue 255.
    if (c < 0) return palette().color(QPalette::Window);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QImage& SurfaceWidget::Surface() {
    // At least 1 x 1, because a QImage without width or height is null and cannot be painted on.
    const QSize want(std::max(1, width()), std::max(1, height()));
    if (surface_.size() != want) {
        QImage next(want, QImage::Format_RGB32);
        next.fill(Background());
        if (!surface_.isNull()) {
            // The old picture goes back in at the top left, so a larger window shows the
            // background only in the added strips until it is drawn again.
            QPainter p(&next);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, surface_);
        }
        surface_ = std::move(next);
    }
    return surface_;
}

void SurfaceWidget::Touch(const QRect& r) {
    // While DoPaint runs, paintEvent is about to copy the picture anyway, and an update would only
    // ask for one more paint.
    if (!painting_) update(r);
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    // Nothing drawn here and nothing to draw: the colour is all there is. A picture of it would cost
    // a window's size in fresh memory, made again at every change of size (the main window's, all
    // under its workspace, at each placement while the program starts).
    if (!HasSurface() && owner_ && !owner_->DrawsWhenPainted()) {
        QPainter(this).fillRect(e->rect(), Background());
        return;
    }
    // A reference to the member, so it still names the current picture after DoPaint, even if
    // Surface has replaced the image meanwhile.
    QImage& img = Surface();
    if (needsPaint_ && owner_) {
        needsPaint_ = false;
        painting_ = true;
        // A drawing that runs out of memory part way is drawn whole at the next paint, and the
        // picture takes the device contexts' changes again.
        struct Drawing {
            SurfaceWidget* widget;
            bool done = false;
            ~Drawing() {
                widget->painting_ = false;
                if (!done) widget->needsPaint_ = true;
            }
        } drawing{this};
        owner_->DoPaint();
        drawing.done = true;
    }
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), img, e->rect());
}

void SurfaceWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    needsPaint_ = true;
    // What was drawn follows the new size at once; a surface not made yet is made at its first use,
    // as it would be made now: a window resized a few times while it is built takes memory once.
    if (!surface_.isNull()) Surface();
    if (owner_) {
        // The children stand in their new places before the OnResize handler runs, so it sees the
        // finished layout and may change it.
        owner_->AlignControls();
        owner_->DoResize();
    }
}

void SurfaceWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    needsPaint_ = true;
}

SurfaceWidget* SurfaceOf(TWinControl* control) {
    if (!control) return nullptr;
    // Null where the container is another kind of widget; callers have to test for it.
    return dynamic_cast<SurfaceWidget*>(control->ContainerWidget());
}

}  // namespace detail
}  // namespace platform
