/*
 * Implements a pair of arrow buttons that step a 16-bit number and keep it in step with a
 * partner's text. A click reads the current number through Position, which prefers what was typed
 * in the partner, computes the next one, asks OnChanging, stores and writes it through
 * SetPosition, and finally fires OnClick. The partner is held as a plain pointer and may be an
 * edit or a combo box; with anything else the stored position alone counts.
 */
#include "platform/field_number.h"
#include "platform/forms_up_down.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/qt_hosts.h"

namespace platform {

namespace {

int16_t ToInt16(int v) {
    // Keeps the low 16 bits and reads them as signed, so 40000 becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF));
}

// Presses on the arrows are mouse events of the up-down itself.
class ArrowMouse : public QObject {
public:
    ArrowMouse(TControl* control, QWidget* owner) : QObject(owner), control_(control), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        // The event carries coordinates of the arrow button; handlers get them relative to the
        // whole up-down.
        const QPoint p = static_cast<QWidget*>(watched)->mapTo(owner_, me->position().toPoint());
        const TShiftState shift = detail::ShiftFromQt(me->modifiers(), me->buttons());
        if (e->type() == QEvent::MouseButtonPress)
            control_->DoMouseDown(detail::ButtonFromQt(me->button()), shift, p.x(), p.y());
        else
            control_->DoMouseUp(detail::ButtonFromQt(me->button()), shift, p.x(), p.y());
        // Passing the event on lets the arrow button still press, repeat and emit clicked.
        return false;
    }

private:
    TControl* control_;
    QWidget* owner_;
};

}  // namespace

TUpDown::TUpDown(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QWidget>(this);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(w);
    auto* down = new QToolButton(w);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    auto* arrowMouse = new ArrowMouse(this, w);
    up->installEventFilter(arrowMouse);
    down->installEventFilter(arrowMouse);
    QObject::connect(up, &QToolButton::clicked, w, [this] { ClickArrow(btNext); });
    QObject::connect(down, &QToolButton::clicked, w, [this] { ClickArrow(btPrev); });
    w->resize(16, 21);
    AttachWidget(w);
}

void TUpDown::SetMin(int v) {
    min_ = ToInt16(v);
    if (position_ < min_) SetPosition(min_);
}

void TUpDown::SetMax(int v) {
    max_ = ToInt16(v);
    if (position_ > max_) SetPosition(max_);
}

void TUpDown::SetAssociate(TControl* partner) {
    associate_ = partner;
    // The partner's old text is overwritten with the stored position, not read.
    WritePartner();
}

void TUpDown::WritePartner() {
    const std::string text = std::to_string(position_);
    if (auto* e = dynamic_cast<TEdit*>(associate_))
        e->SetText(text);
    else if (auto* c = dynamic_cast<TComboBox*>(associate_))
        c->SetText(text);
}

int TUpDown::Position() {
    std::string text;
    bool bound = true;
    if (auto* e = dynamic_cast<TEdit*>(associate_))
        text = e->Text();
    else if (auto* c = dynamic_cast<TComboBox*>(associate_))
        text = c->Text();
    else
        bound = false;
    int32_t v = 0;
    // With limits 0 and 100, "42" is taken over, while "250" or text that is no integer leaves the
    // last position. Ordering the limits lets this work when Min exceeds Max.
    if (bound && ReadFieldInteger(text, &v) && v >= std::min(min_, max_) && v <= std::max(min_, max_)) position_ = v;
    return ToInt16(position_);
}

void TUpDown::SetPosition(int v) {
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    // Adding 0 promotes the int16_t to int, since std::clamp needs all its arguments to be of one
    // type.
    position_ = std::clamp(ToInt16(v) + 0, lo, hi);
    WritePartner();
}

void TUpDown::ClickArrow(TUDBtnType button) {
    if (!Enabled()) return;
    const int current = Position();
    int next = button == btNext ? current + increment_ : current - increment_;
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    // With limits 0 and 100 and an increment of 5, going up from 98 gives 103, which becomes 0
    // when wrapping and 100 otherwise.
    if (next > hi) next = wrap_ ? lo : hi;
    if (next < lo) next = wrap_ ? hi : lo;
    bool allow = true;
    Fire(OnChanging, this, allow);
    // A refusal leaves position and partner as they are and also suppresses OnClick.
    if (!allow) return;
    // A partner is rewritten even when the number stays, so unreadable text at a limit is replaced
    // by that limit.
    if (next != current || associate_) SetPosition(next);
    Fire(OnClick, this, button);
}

}  // namespace platform
