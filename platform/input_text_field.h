// The one rule that decides whether a key belongs to a text field or to the program's commands.
// While a line edit, a multi-line edit, a spin box or the edit field of a combo box takes a key, the
// keys that edit text (characters, Delete, Backspace, the arrows, Home and End, Tab between the
// fields, and the Ctrl chords that select, copy, cut, paste and undo) edit that field: no menu
// shortcut, no redirecting message hook, no polled program shortcut and no Tab of the tool windows
// sees them. Chords that edit nothing (Ctrl+S, Alt chords, function keys) still reach the menus, and
// Enter and Escape still reach the dialog.
#pragma once

#include "platform/forms_types.h"

class QObject;

namespace platform {

// Whether the widget with the keyboard focus is a text field.
bool TextFieldHasFocus();
// Whether the control (the window of a key message) is a text field.
bool IsTextField(const TControl* control);
// Whether a text field takes the key for itself.
bool IsTextEditingKey(int vk, TShiftState shift);

namespace detail {

// The key goes to the text field that receives it alone.
bool KeyStaysInTextField(const QObject* receiver, int vk, TShiftState shift);

}  // namespace detail

}  // namespace platform
