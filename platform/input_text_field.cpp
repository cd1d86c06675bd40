#include "platform/input_text_field.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/forms_control.h"
#include "platform/input_virtual_keys.h"

namespace platform {

namespace {

bool IsTextFieldWidget(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return false;
}

// A multi-line edit hands the keys to its viewport.
bool IsTextFieldOrItsViewport(const QWidget* w) {
    return w && (IsTextFieldWidget(w) || IsTextFieldWidget(w->parentWidget()));
}

}  // namespace

bool TextFieldHasFocus() {
    return IsTextFieldOrItsViewport(QApplication::focusWidget());
}

bool IsTextField(const TControl* control) {
    return control && IsTextFieldOrItsViewport(control->Widget());
}

bool IsTextEditingKey(int vk, TShiftState shift) {
    if (shift & ssAlt) return false;
    // Function keys, Enter and Escape are commands: of the menus, of the dialog.
    if ((vk >= VK_F1 && vk < VK_F1 + 24) || vk == VK_RETURN || vk == VK_ESCAPE) return false;
    // The modifiers alone edit nothing, but a menu has no use for them either.
    if (!(shift & ssCtrl)) return true;
    switch (vk) {
        case 'A':  // select all
        case 'C':  // copy
        case 'V':  // paste
        case 'X':  // cut
        case 'Z':  // undo (with Shift: redo)
        case 'Y':  // redo
        case VK_INSERT:
        case VK_DELETE:
        case VK_BACK:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_SHIFT:
        case VK_CONTROL:
            return true;
        default:
            return false;
    }
}

namespace detail {

bool KeyStaysInTextField(const QObject* receiver, int vk, TShiftState shift) {
    if (!receiver || !receiver->isWidgetType() || !IsTextEditingKey(vk, shift)) return false;
    return IsTextFieldOrItsViewport(static_cast<const QWidget*>(receiver));
}

}  // namespace detail

}  // namespace platform
