#include "platform/qt_application.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabletEvent>
#include <QWindowStateChangeEvent>
#include <array>
#include <cmath>
#include <map>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/app_application.h"
#include "platform/forms_form.h"
#include "platform/forms_menus.h"
#include "platform/forms_stacking.h"
#include "platform/handler_guard.h"
#include "platform/input_key_state.h"
#include "platform/input_tablet.h"
#include "platform/input_text_field.h"
#include "platform/input_virtual_keys.h"
#include "platform/paint_retry.h"
#include "platform/paint_scope.h"
#include "platform/qt_hosts.h"
#include "platform/qt_window_frame.h"

namespace platform::detail {

namespace {

// Alt alone never opens the menu bar: the program uses Alt as a tool key.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

std::vector<KeyDispatch>& DispatchStack() {
    static std::vector<KeyDispatch> stack;
    return stack;
}

// Which virtual key each pressed scan code gave, so its release clears that key even if Shift changed.
std::map<quint32, int>& PressedByScanCode() {
    static std::map<quint32, int> m;
    return m;
}

int SidedKey(int vk, quint32 scanCode) {
    switch (vk) {
        case VK_SHIFT:
            return scanCode == 62 ? VK_RSHIFT : VK_LSHIFT;
        case VK_CONTROL:
            return scanCode == 105 ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU:
            return scanCode == 108 ? VK_RMENU : VK_LMENU;
        default:
            return 0;
    }
}

int TranslateKey(const QKeyEvent* ke) {
    const quint32 scan = ke->nativeScanCode();
    // Test events carry their virtual key directly.
    if (scan == 0 && ke->nativeVirtualKey() > 0 && ke->nativeVirtualKey() < 256)
        return int(ke->nativeVirtualKey());
    int vk = scan ? VirtualKeyFromScanCode(scan, KeyboardLayout()) : 0;
    if (!vk) vk = VirtualKeyFromQtKey(ke->key(), ke->modifiers() & Qt::KeypadModifier);
    return vk;
}

// A menu's own widgets: an open menu, and the menu bar, to which an open menu hands the keys it has
// no item for.
bool IsMenuWidget(const QObject* receiver) {
    if (qobject_cast<const QMenu*>(receiver) || qobject_cast<const QMenuBar*>(receiver)) return true;
    const QWidget* w = receiver->isWidgetType() ? static_cast<const QWidget*>(receiver)->window() : nullptr;
    return w && qobject_cast<const QMenu*>(w);
}

// The last release of each key: its moment, and whether a menu had the key. The window system
// repeats a held key as a release and a press of the same moment, which the toolkit does not always
// tell from a release and a new press; a key a menu had stays the menu's through them.
struct TLastRelease {
    quint64 time = 0;
    bool taken = false;
};

TLastRelease& LastRelease(int vk) {
    static std::array<TLastRelease, 256> releases;
    return releases[size_t(vk & 0xFF)];
}

bool IsModifierKey(int vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

void ReseedModifiers() {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    SetVirtualKeyDown(VK_SHIFT, m & Qt::ShiftModifier);
    SetVirtualKeyDown(VK_CONTROL, m & Qt::ControlModifier);
    SetVirtualKeyDown(VK_MENU, m & Qt::AltModifier);
}

// The events that draw: a widget's paint, and the window's update and exposure, which paint
// the widgets whose parts changed or came into view.
bool IsPaintEvent(QEvent::Type type) {
    return type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::UpdateLater ||
           type == QEvent::Expose;
}

bool RanOutOfMemory(const std::exception& e) {
    return dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e);
}

}  // namespace

const KeyDispatch* CurrentKeyDispatch() {
    auto& s = DispatchStack();
    return s.empty() ? nullptr : &s.back();
}

SorvelApplication::SorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    QStyle* base = QStyleFactory::create(QStringLiteral("Fusion"));
    setStyle(new ProgramStyle(base));
}

bool SorvelApplication::HandleKey(QObject* receiver, QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    // The platform repeats only the key-down of a held key.
    if (!press && ke->isAutoRepeat()) return true;
    int vk = TranslateKey(ke);
    const quint32 scan = ke->nativeScanCode();
    if (scan) {
        auto& pressed = PressedByScanCode();
        if (press && vk) {
            pressed[scan] = vk;
        } else if (!press) {
            auto it = pressed.find(scan);
            if (it != pressed.end()) {
                vk = it->second;
                pressed.erase(it);
            }
        }
    }
    const TShiftState shift = ShiftFromQt(ke->modifiers(), QGuiApplication::mouseButtons());
    // A press repeats the key when the window system repeats a held key; the key table alone could
    // still hold a key whose release went to a window that was hidden meanwhile.
    const bool repeat = press && vk && IsVirtualKeyHeld(vk) && ke->isAutoRepeat();
    // What a menu takes (a letter choosing an item, an arrow moving through it) is the menu's alone,
    // as when the system runs a menu's own loop: neither the message hook nor a window sees it, and
    // the key reads as up for whatever polls the keys until it is released, its repeats included. The
    // modifiers stay what they are: a Shift held across a menu is still held when the menu has gone.
    const bool toMenu = IsMenuWidget(receiver);
    const bool sameMomentAsRelease = press && vk > 0 && vk < 256 && ke->timestamp() != 0 &&
                                     LastRelease(vk).time == ke->timestamp();
    if (vk > 0 && vk < 256 && !press) LastRelease(vk) = {ke->timestamp(), IsVirtualKeyTakenByMenu(vk)};
    if (vk) {
        SetVirtualKeyDown(vk, press);
        if (int sided = SidedKey(vk, scan)) SetVirtualKeyDown(sided, press);
        if (press && !IsModifierKey(vk)) {
            if (toMenu) SetVirtualKeyTakenByMenu(vk, true);
            else if (sameMomentAsRelease) SetVirtualKeyTakenByMenu(vk, LastRelease(vk).taken);
            else if (!ke->isAutoRepeat()) SetVirtualKeyTakenByMenu(vk, false);
        }
    }
    if (toMenu) return QApplication::notify(receiver, event);
    TControl* control = ControlAt(receiver);
    const bool alt = vk == VK_MENU || (ke->modifiers() & Qt::AltModifier);
    TMsg msg;
    msg.hwnd = control;
    msg.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = uintptr_t(vk);
    msg.lParam =
        intptr_t((repeat ? 1u << 30 : 0u) | (press ? 0u : 3u << 30) | (alt ? 1u << 29 : 0u));
    if (Application().DeliverMessage(msg)) return true;
    if (!vk) return QApplication::notify(receiver, event);

    DispatchStack().push_back(KeyDispatch{vk, shift, receiver});
    struct Pop {
        ~Pop() { DispatchStack().pop_back(); }
    } pop;

    TForm* form = control ? control->ParentForm() : nullptr;
    QWidget* window = receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
    const bool inPopup = window && (window->windowType() == Qt::Popup);
    // The editing keys of a focused text field edit that field, whatever the menus or hooks say.
    const bool fieldKey = KeyStaysInTextField(receiver, vk, shift);
    if (press && !inPopup) {
        if (!fieldKey && DispatchMenuShortCut(form, vk, shift)) return true;
        if ((vk == VK_RETURN || vk == VK_ESCAPE) && form &&
            form->HandleDialogKey(vk, QApplication::focusWidget()))
            return true;
    }
    if (control && !inPopup) {
        uint16_t key = uint16_t(vk);
        const int flag = press ? kHookKeyDown : kHookKeyUp;
        if ((control->HookFlags() & flag) && control->HookTarget() && !fieldKey) {
            if (press)
                control->HookTarget()->DoKeyDown(key, shift);
            else
                control->HookTarget()->DoKeyUp(key, shift);
            return true;
        }
        // A form sees only the keys aimed at itself.
        const bool isForm = control == form;
        const bool aimed = !isForm || receiver == form->ContainerWidget() || receiver == form->Widget();
        if (aimed) {
            if (press)
                control->DoKeyDown(key, shift);
            else
                control->DoKeyUp(key, shift);
            if (key == 0) return true;
        }
    }
    return QApplication::notify(receiver, event);
}

void SorvelApplication::HandleTablet(QEvent* event) {
    auto* te = static_cast<QTabletEvent*>(event);
    TTabletPacket p = CurrentTabletPacket();
    const QPointF g = te->globalPosition();
    p.x = g.x();
    p.y = g.y();
    p.eraser = te->pointerType() == QPointingDevice::PointerType::Eraser;
    TabletOrientation(te->xTilt(), te->yTilt(), te->rotation(), p.azimuth, p.altitude, p.twist);
    if (p.eraser) p.altitude = -std::max(p.altitude, 1.0 / kTabletPressureMax);
    p.rawPressure = int(std::lround(te->pressure() * kTabletPressureMax));
    p.pressureMax = kTabletPressureMax;
    switch (event->type()) {
        case QEvent::TabletEnterProximity:
            p.inProximity = true;
            DeliverTabletPacket(p, true);
            return;
        case QEvent::TabletLeaveProximity:
            // The stroke ends with a packet without pressure, before the pen leaves.
            p.rawPressure = 0;
            p.pressure = 0;
            DeliverTabletPacket(p, false);
            p.inProximity = false;
            DeliverTabletPacket(p, true);
            return;
        case QEvent::TabletRelease:
            p.rawPressure = 0;
            break;
        default:
            break;
    }
    p.inProximity = true;
    p.pressure = double(p.rawPressure) / p.pressureMax;
    DeliverTabletPacket(p, false);
}

bool SorvelApplication::notify(QObject* receiver, QEvent* event) {
    // Every event is one command at least: what runs outside the handlers (a file handed over by a
    // second start, a drop, work posted to the loop) fails as a command too. A paint is no command:
    // one that runs out of memory drops its frame and is painted again later; so is an event that a
    // paint, or other work that only shows something, sends on its way.
    CHandlerScope scope;
    CPaintScope paint(IsPaintEvent(event->type()));
    // The events a modal dialog's loop still delivers once its result is set come after the
    // command that closed it.
    CAfterModalResultScope afterModalResult(ModalLoopEnding());
    bool taken = true;
    try {
        taken = Deliver(receiver, event);
    } catch (const std::exception& e) {
        // A click that set a modal dialog's result has done its command, and its handlers have
        // answered for themselves: memory that runs out in what follows it in this event (the
        // toolkit finishing the click, the button drawn released) fails nothing that is told.
        if (!(RanOutOfMemory(e) && ModalLoopEnding())) HandlerFailed(e);
    }
    if (paint.Dropped()) PaintAgainLater(receiver);
    return taken;
}

bool SorvelApplication::Deliver(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (receiver->isWidgetType()) return HandleKey(receiver, event);
            break;
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            HandleTablet(event);
            event->ignore();
            return QApplication::notify(receiver, event);
        case QEvent::TabletEnterProximity:
        case QEvent::TabletLeaveProximity:
            HandleTablet(event);
            break;
        case QEvent::ApplicationDeactivate:
            ClearKeyStates();
            break;
        case QEvent::ApplicationActivate:
            ClearKeyStates();
            ReseedModifiers();
            break;
        case QEvent::Show:
            if (receiver->isWidgetType()) {
                auto* w = static_cast<QWidget*>(receiver);
                WindowShowing(w);
                // The toolkit's own dialogs (message boxes, file, colour and print dialogs) have
                // the close button alone in their title bar, as the forms' dialogs do.
                if (w->isWindow() && qobject_cast<QDialog*>(w) && !ControlOf(w)) {
                    TFrameButtons closeOnly;
                    closeOnly.close = true;
                    closeOnly.sizable = w->minimumSize() != w->maximumSize();
                    LimitWindowFunctions(w, closeOnly);
                    MarkAsToolbar(w);
                }
            }
            break;
        case QEvent::WindowActivate:
        case QEvent::Hide:
            if (event->type() == QEvent::Hide && receiver->isWidgetType())
                WindowHidden(static_cast<QWidget*>(receiver));
            if (event->type() == QEvent::WindowActivate && receiver->isWidgetType())
                WindowActivated(static_cast<QWidget*>(receiver));
            // A window that gets the focus back, or that a modal window no longer blocks, starts
            // from the keyboard as it is: releases that went to a window that has gone since (a
            // dialog opened by the key) or that the toolkit dropped while the modal window
            // blocked this one must not leave keys held.
            if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow() &&
                (event->type() == QEvent::WindowActivate || static_cast<QWidget*>(receiver)->isModal())) {
                ClearKeyStates();
                ReseedModifiers();
            }
            break;
        case QEvent::Wheel:
            if (TControl* c = ControlOf(receiver);
                c && (c->HookFlags() & kHookWheel) && c->HookTarget()) {
                auto* we = static_cast<QWheelEvent*>(event);
                const int notches = we->angleDelta().y() / 120;
                const TShiftState shift = ShiftFromQt(we->modifiers(), we->buttons());
                const TPoint pos = ToPoint(we->globalPosition().toPoint());
                for (int i = 0; i < std::abs(notches); ++i)
                    c->HookTarget()->DoMouseWheel(shift, notches > 0 ? 120 : -120, pos);
                return true;
            }
            break;
        case QEvent::WindowStateChange: {
            TForm* main = Application().MainForm();
            auto* se = static_cast<QWindowStateChangeEvent*>(event);
            if (main && receiver == main->WindowWidget() && (se->oldState() & Qt::WindowMinimized) &&
                !(main->WindowWidget()->windowState() & Qt::WindowMinimized))
                Fire(Application().OnRestore, main);
            break;
        }
        default:
            break;
    }
    return QApplication::notify(receiver, event);
}

}  // namespace platform::detail
