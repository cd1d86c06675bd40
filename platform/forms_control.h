// Controls: a component with a window of the toolkit behind it, bounds in its parent's client pixels,
// alignment, visibility, enabling, a caption, a hint, a cursor and the mouse and key events.
// TWinControl is a control that holds other controls and keeps a retained picture (its surface) that
// device contexts draw into at any time; the picture stays until drawn over.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms_component.h"
#include "platform/handler_guard.h"
#include "platform/forms_types.h"

class QWidget;

namespace platform {

class TForm;
class TWinControl;
class TCanvas;

// Calls an event handler when one is attached, as one command (platform/handler_guard.h): an
// escaping exception is reported and its command taken back, never propagated.
template <class F, class... A>
void Fire(const F& handler, A&&... args) {
    if (!handler) return;
    GuardHandler([&] { handler(std::forward<A>(args)...); });
}

// Flags of the message hook (window subclassing): which messages of a control go to a form instead.
constexpr int kHookWheel = 1;
constexpr int kHookKeyDown = 2;
constexpr int kHookKeyUp = 4;

// Explicit mouse capture: the control receives every mouse event until it is released. (While a button
// is held, the pressed control has the mouse anyway.)
void SetCapture(HWND control);
void ReleaseCapture();
HWND GetCapture();

class TControl : public TComponent {
public:
    ~TControl() override;

    // The toolkit widget behind the control (platform code and tests only).
    QWidget* Widget() const { return widget_; }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    // The form that holds this control (the form itself for a form).
    virtual TForm* ParentForm() const;
    HWND Handle() { return this; }

    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    virtual void SetBounds(int left, int top, int width, int height);
    virtual int ClientWidth() const;
    virtual int ClientHeight() const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors) { anchors_ = anchors; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // Shift-JIS texts.
    virtual std::string Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    // Cursor id: 0 default, negative ids the platform's cursors, positive ids registered ones.
    int Cursor() const { return cursor_; }
    void SetCursor(int id);

    bool Focused() const;
    bool CanFocus() const;
    void SetFocus();
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    // The font of the control and of the controls on it: a face (Shift-JIS, substituted like every
    // font) and an em height in pixels ("Tahoma, height -11" is 11).
    void SetFont(const std::string& face, int pixelHeight, bool bold = false);
    // Input-method composition (the Parts switch it off for drawing windows and number fields).
    void SetImeEnabled(bool enabled);

    // Asks for a repaint, as the system does (OnPaint runs); Repaint does it before returning.
    virtual void Invalidate();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    // Redirects this control's wheel (kHookWheel), key-down (kHookKeyDown) and key-up (kHookKeyUp)
    // messages to the handlers of form; the control never sees them. Flags 0 removes the hook.
    void SetMessageHook(TForm* form, int flags);
    TForm* HookTarget() const { return hookTarget_; }
    int HookFlags() const { return hookFlags_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Entry points of the toolkit's events (the widgets behind the controls call them).
    virtual void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DoMouseMove(TShiftState shift, int x, int y);
    virtual void DoClick();
    virtual void DoDblClick();
    // One wheel notch (delta +-120) at a screen position; answers whether a handler took it. An
    // unhandled wheel goes on to the parent, up to the form.
    bool DoMouseWheel(TShiftState shift, int delta, TPoint screenPos);
    virtual void DoKeyDown(uint16_t& key, TShiftState shift);
    virtual void DoKeyUp(uint16_t& key, TShiftState shift);
    virtual void DoKeyPress(char& key);
    // Paints a control that has no window of its own (a paint box) during its parent's paint.
    virtual void PaintWindowless() {}
    // Whether PaintWindowless draws anything.
    virtual bool DrawsOnParent() const { return false; }

protected:
    TControl(TWinControl* parent, std::string name);
    // For forms: no parent, owner given.
    TControl(TComponent* owner, std::string name, std::nullptr_t);
    // Takes the widget that shows this control, places it in the parent and applies the state.
    void AttachWidget(QWidget* widget);
    // The caption changed: show it (the default shows nothing).
    virtual void ApplyCaption() {}
    void AlignParent();
    void SetVisibleState(bool visible) { visible_ = visible; }

    QWidget* widget_ = nullptr;
    TWinControl* parent_ = nullptr;

private:
    friend class TWinControl;
    TAlign align_ = TAlign::None;
    TAnchors anchors_ = akLeft | akTop;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = true;
    int cursor_ = 0;
    std::string caption_;
    std::string hint_;
    TForm* hookTarget_ = nullptr;
    int hookFlags_ = 0;
};

class TWinControl : public TControl {
public:
    ~TWinControl() override;

    int ControlCount() const { return int(children_.size()); }
    TControl* Controls(int index) const;

    // The widget that child controls are placed on (the client area).
    virtual QWidget* ContainerWidget() const { return widget_; }
    // Lays out the aligned children as the platform does: top, bottom, left and right ones in turn
    // take their edge of the remaining area, then client-aligned ones fill what is left.
    void AlignControls();

    // Background colour (0x00BBGGRR, as the Parts give colours); -1 the system's window colour.
    void SetColor(int32_t colorref);
    int32_t Color() const { return color_; }

    TNotifyEvent OnResize;
    TNotifyEvent OnPaint;

    // Runs OnPaint and the paint events of the paint boxes on it (when the system asks).
    virtual void DoPaint();
    // Whether DoPaint draws anything: a control that draws nothing, and that nothing has drawn on,
    // shows its background colour without a picture of its own.
    virtual bool DrawsWhenPainted() const;
    void Invalidate() override;
    void Repaint() override;
    void DoResize();

protected:
    TWinControl(TWinControl* parent, std::string name);
    TWinControl(TComponent* owner, std::string name, std::nullptr_t);

private:
    friend class TControl;
    std::vector<TControl*> children_;
    int32_t color_ = -1;
    int lastClientW_ = -1;
    int lastClientH_ = -1;
    bool aligning_ = false;
};

}  // namespace platform
