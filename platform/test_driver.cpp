#include "platform/test_driver.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "platform/forms_form.h"
#include "platform/forms_menus.h"
#include "platform/forms_page_control.h"
#include "platform/input_key_state.h"
#include "platform/input_virtual_keys.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

// The toolkit's own entry for key events from the window system (what its test library calls).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers modifiers, const QString& text, bool autorepeat,
                                    ushort count);

namespace platform::test {

namespace {

Qt::KeyboardModifiers Modifiers(TShiftState s) {
    Qt::KeyboardModifiers m;
    if (s & ssShift) m |= Qt::ShiftModifier;
    if (s & ssCtrl) m |= Qt::ControlModifier;
    if (s & ssAlt) m |= Qt::AltModifier;
    return m;
}

QWidget* KeyTarget(TControl* c) {
    if (auto* f = dynamic_cast<TForm*>(c)) return f->ContainerWidget();
    return c->Widget();
}

// The toolkit keeps the modifiers of the last key event as the ones held, and the program reads
// them back as a window is activated. A real window system is asked for them; without one they are
// what the last event said, which for the release of a modifier (given the state of before it, as a
// window system gives it) or for a key sent to one widget alone is not the state after the key. The
// toolkit is told the state the test means after each key, by a key event of the window system that
// names no key (which nothing in the program acts on).
void KeepModifiers(QWidget* w, TShiftState after) {
    const Qt::KeyboardModifiers held = Modifiers(after);
    if (QGuiApplication::keyboardModifiers() == held) return;
    QWindow* window = QGuiApplication::focusWindow();
    if (!window && w) window = w->window()->windowHandle();
    if (!window && !QGuiApplication::topLevelWindows().isEmpty()) window = QGuiApplication::topLevelWindows().front();
    if (window) qt_handleKeyEvent(window, QEvent::KeyRelease, 0, held, QString(), false, 1);
}

void SendKey(QWidget* w, QEvent::Type type, int vk, TShiftState shift, bool repeat,
             const QString& text = QString()) {
    if (!w) return;
    QKeyEvent e(type, QtKeyFromVirtualKey(vk), Modifiers(shift), 0, quint32(vk), 0, text, repeat);
    QApplication::sendEvent(w, &e);
    KeepModifiers(w, shift);
}

QWidget* FocusedWidget() {
    QWidget* w = QApplication::focusWidget();
    return w ? w : QApplication::activeModalWidget();
}

// The deepest widget of the control's window at a client point of the control.
QWidget* MouseTarget(TControl* c, int x, int y, QPoint& local) {
    QWidget* base = KeyTarget(c);
    QWidget* child = base->childAt(x, y);
    QWidget* target = child ? child : base;
    // Widgets that let the mouse through pass it to their parent.
    while (target != base && target->testAttribute(Qt::WA_TransparentForMouseEvents))
        target = target->parentWidget();
    local = target->mapFrom(base, QPoint(x, y));
    return target;
}

Qt::MouseButton QtButton(TMouseButton b) {
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::MouseButtons& Held() {
    static Qt::MouseButtons held;
    return held;
}

// The pressed window; a window closed while a button is held on it lets the mouse go.
QPointer<QWidget>& Grabbed() {
    static QPointer<QWidget> w;
    return w;
}
bool& Grabbing() {
    static bool grabbing = false;
    return grabbing;
}

void SendMouse(QEvent::Type type, TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
    if (Grabbing() && !Grabbed()) {
        Held() = Qt::NoButton;
        Grabbing() = false;
    }
    QPoint local;
    QWidget* target = MouseTarget(c, x, y, local);
    // While a button is held, the window that was pressed keeps the mouse.
    if (Grabbed() && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) {
        local = Grabbed()->mapFromGlobal(KeyTarget(c)->mapToGlobal(QPoint(x, y)));
        target = Grabbed();
    }
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : QtButton(button);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) Held() |= b;
    if (type == QEvent::MouseButtonRelease) Held() &= ~b;
    QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), b, Held(), Modifiers(shift));
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        Grabbed() = target;
        Grabbing() = true;
    }
    QApplication::sendEvent(target, &e);
    if (type == QEvent::MouseButtonRelease && Held() == Qt::NoButton) {
        Grabbed() = nullptr;
        Grabbing() = false;
    }
}

}  // namespace

void KeyDown(TControl* target, int vk, TShiftState shift, bool repeat) {
    SendKey(KeyTarget(target), QEvent::KeyPress, vk, shift, repeat);
}
void KeyUp(TControl* target, int vk, TShiftState shift) {
    SendKey(KeyTarget(target), QEvent::KeyRelease, vk, shift, false);
}
void KeyPress(TControl* target, int vk, TShiftState shift) {
    KeyDown(target, vk, shift);
    KeyUp(target, vk, shift);
}

void KeyDownFocused(TControl* anyInWindow, int vk, TShiftState shift) {
    QWidget* w = QApplication::focusWidget();
    if (!w) w = KeyTarget(anyInWindow);
    SendKey(w, QEvent::KeyPress, vk, shift, false);
}

void KeyUpFromWindowSystem(TControl* target, int vk, TShiftState shift) {
    QWidget* w = KeyTarget(target);
    if (!w || !w->window()->windowHandle()) return;
    qt_handleKeyEvent(w->window()->windowHandle(), QEvent::KeyRelease, QtKeyFromVirtualKey(vk),
                      Modifiers(shift), QString(), false, 1);
    KeepModifiers(w, shift);
}

void ReleaseHeldKeys() {
    ClearKeyStates();
    KeepModifiers(nullptr, 0);
}

bool ModalWindowShown() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    // The window system activates a new window a little later; the user types once it has the focus.
    for (int i = 0; i < 10 && QApplication::activeWindow() != modal; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (QApplication::activeWindow() != modal) {
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
    }
    return true;
}

namespace {

// Keys typed into the focused window come from the window system, as a user's keys do: the toolkit
// updates its idea of the held modifiers from them and drops them while a modal window blocks that
// window.
void KeyFromWindowSystem(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window && QApplication::activeModalWidget())
        window = QApplication::activeModalWidget()->windowHandle();
    if (window) qt_handleKeyEvent(window, type, key, modifiers, text, false, 1);
}

}  // namespace

void TypeInFocus(const std::string& text) {
    for (const QChar c : QString::fromUtf8(text.c_str())) {
        const int key = c.toUpper().unicode();
        KeyFromWindowSystem(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        KeyFromWindowSystem(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    }
}

void KeyPressInFocus(int vk, TShiftState shift) {
    KeyFromWindowSystem(QEvent::KeyPress, QtKeyFromVirtualKey(vk), Modifiers(shift), QString());
    KeyFromWindowSystem(QEvent::KeyRelease, QtKeyFromVirtualKey(vk), Modifiers(shift), QString());
    // The modifiers were held for the key alone.
    KeepModifiers(nullptr, 0);
}

std::string FocusedFieldText() {
    QWidget* w = FocusedWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toUtf8().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().toUtf8().toStdString();
    return std::string();
}

void ChooseFileDialogType(int index) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* combo = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
    if (!combo) return;
    combo->setCurrentIndex(index);
    // What the list does when the user picks an entry.
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

void MouseDown(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
    SendMouse(QEvent::MouseButtonPress, c, x, y, button, shift);
}
void MouseUp(TControl* c, int x, int y, TMouseButton button, TShiftState shift) {
    SendMouse(QEvent::MouseButtonRelease, c, x, y, button, shift);
}
void MouseMove(TControl* c, int x, int y, TShiftState shift) {
    SendMouse(QEvent::MouseMove, c, x, y, mbLeft, shift);
}
void Click(TControl* c, int x, int y) {
    MouseDown(c, x, y);
    MouseUp(c, x, y);
}
void DoubleClick(TControl* c, int x, int y) {
    Click(c, x, y);
    SendMouse(QEvent::MouseButtonDblClick, c, x, y, mbLeft, 0);
    MouseUp(c, x, y);
}

void Wheel(TControl* c, int x, int y, int delta, TShiftState shift) {
    QPoint local;
    QWidget* target = MouseTarget(c, x, y, local);
    QWheelEvent e(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Modifiers(shift), Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

void CloseBox(TForm* form) {
    form->WindowWidget()->close();
}

void OpenMenu(TMenuItem* item) {
    if (QMenu* m = item->SubMenu()) {
        m->popup(QPoint(0, 0));
        m->hide();
    }
}

void ChooseMenuItem(TMenuItem* item) {
    item->Action()->trigger();
}

void ChooseComboItem(TControl* combo, int index) {
    auto* w = static_cast<QComboBox*>(combo->Widget());
    w->setCurrentIndex(index);
    emit w->activated(index);
}

std::string TabShownText(TPageControl* pages, int index) {
    QTabBar* bar = static_cast<QTabWidget*>(pages->Widget())->tabBar();
    // The room the bar gives the tab's text before it shortens it, as it measures it itself.
    QStyleOptionTab option;
    option.initFrom(bar);
    option.rect = bar->tabRect(index);
    option.tabIndex = index;
    option.shape = bar->shape();
    option.text = bar->tabText(index);
    const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
    const bool pastTheRow = room.right() + 1 > bar->width();
    const int width = std::max(0, std::min(room.right() + 1, bar->width()) - room.left());
    return FromQString(bar->fontMetrics().elidedText(
        option.text, pastTheRow ? Qt::ElideRight : bar->elideMode(), width, Qt::TextShowMnemonic));
}

void RunSoon(std::function<void()> fn) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
}

void Pump() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Activate(TForm* form) {
    QWidget* w = form->WindowWidget();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w->window());
    Pump();
}

void ActivationLeavesAndReturns(TForm* form) {
    QWidget* w = form->WindowWidget()->window();
    QEvent leaves(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &leaves);
    // A window that was not the active one becomes it (the toolkit tells it so itself).
    if (QApplication::activeWindow() != w) {
        Activate(form);
        return;
    }
    QEvent returns(QEvent::WindowActivate);
    QApplication::sendEvent(w, &returns);
    Pump();
}

}  // namespace platform::test
