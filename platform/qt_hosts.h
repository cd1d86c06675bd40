// The widgets behind the controls (platform/ only). Host<Base> passes the toolkit's mouse and wheel
// events to the control it shows; SurfaceWidget adds the retained picture of containers.
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "platform/forms_control.h"

namespace platform::detail {

// The control a widget shows, or null; ControlAt walks up the widget's parents.
TControl* ControlOf(const QObject* object);
TControl* ControlAt(const QObject* object);
void BindWidget(QWidget* widget, TControl* control);

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
TMouseButton ButtonFromQt(Qt::MouseButton button);
TPoint ToPoint(const QPoint& p);

// Mouse handling shared by every host: press, release with OnClick, double click, moves and wheel.
struct MouseState {
    bool pressedLeft = false;
    int wheelRemainder = 0;
};
void HostPress(TControl* c, MouseState& s, QMouseEvent* e);
// Answers whether OnClick should follow (left release over the control after a press on it).
bool HostRelease(TControl* c, MouseState& s, QMouseEvent* e, bool clickByWidget);
void HostDoubleClick(TControl* c, MouseState& s, QMouseEvent* e);
void HostMove(TControl* c, QMouseEvent* e);
// Answers true when the wheel was taken by a handler of the control or of one of its parents.
// ownOnly: an unhandled notch stays with the control (controls that scroll themselves).
bool HostWheel(TControl* c, MouseState& s, QWheelEvent* e, bool skipOwn);

template <class Base>
class Host : public Base {
public:
    template <class... A>
    explicit Host(TControl* control, A&&... args) : Base(std::forward<A>(args)...), control_(control) {
        this->setMouseTracking(true);
        BindWidget(this, control);
    }
    TControl* control() const { return control_; }
    // True for controls that may move their content with the wheel themselves.
    bool scrollsWithWheel = false;
    // True for combo boxes and sliders: they take the wheel only while they have the focus.
    bool wheelNeedsFocus = false;
    // Buttons and check boxes report their clicks through the toolkit's click signal.
    bool clickByWidget = false;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        HostPress(control_, state_, e);
        Base::mousePressEvent(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Base::mouseReleaseEvent(e);
        if (HostRelease(control_, state_, e, clickByWidget)) control_->DoClick();
        if (control_)
            control_->DoMouseUp(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers(), e->buttons()),
                                int(e->position().x()), int(e->position().y()));
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        HostDoubleClick(control_, state_, e);
        Base::mousePressEvent(e);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        HostMove(control_, e);
        Base::mouseMoveEvent(e);
        e->accept();
    }
    void wheelEvent(QWheelEvent* e) override {
        const bool skipOwn = wheelNeedsFocus && !this->hasFocus();
        if (!HostWheel(control_, state_, e, skipOwn) && scrollsWithWheel) Base::wheelEvent(e);
        e->accept();
    }

    TControl* control_;
    MouseState state_;
};

// A container's widget: keeps the retained picture that device contexts draw into, runs OnPaint when
// the system asks for a repaint (shown, resized, invalidated), and shows the picture.
class SurfaceWidget : public Host<QWidget> {
public:
    SurfaceWidget(TWinControl* control, QWidget* parent);
    // The picture, at least the widget's size; made at its first use.
    QImage& Surface();
    bool HasSurface() const { return !surface_.isNull(); }
    // Marks a rectangle of the picture as changed; shown at the next paint.
    void Touch(const QRect& r);
    void RequestPaint() { needsPaint_ = true; }
    bool Painting() const { return painting_; }
    QColor Background() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TWinControl* owner_;
    QImage surface_;
    bool needsPaint_ = true;
    bool painting_ = false;
};

// The surface widget of a container, or null.
SurfaceWidget* SurfaceOf(TWinControl* control);

// The key event being dispatched: its virtual-key code and the widget it was sent to.
struct KeyDispatch {
    int vk = 0;
    TShiftState shift = 0;
    QObject* receiver = nullptr;
};
const KeyDispatch* CurrentKeyDispatch();

}  // namespace platform::detail
