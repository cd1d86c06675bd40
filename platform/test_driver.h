// Drives forms in tests as a user would: key presses and releases carrying virtual keys, mouse presses,
// moves, releases, double clicks and wheel turns at client positions, the close box, opening a menu,
// and running code from the event loop while a modal dialog waits.
#pragma once

#include <functional>
#include <string>

#include "platform/forms_types.h"

namespace platform {

class TControl;
class TForm;
class TMenuItem;
class TPageControl;

namespace test {

// Sends a key to the control's widget (a form: its client area), through the whole key dispatch.
void KeyDown(TControl* target, int vk, TShiftState shift = 0, bool repeat = false);
void KeyUp(TControl* target, int vk, TShiftState shift = 0);
void KeyPress(TControl* target, int vk, TShiftState shift = 0);
// Sends a key to the widget that has the focus in the control's window.
void KeyDownFocused(TControl* anyInWindow, int vk, TShiftState shift = 0);
// A key release as the window system hands it to the control's window: the toolkit drops it while a
// modal window blocks that window, as it drops the releases of keys that opened a dialog.
void KeyUpFromWindowSystem(TControl* target, int vk, TShiftState shift = 0);
// Lets go of every key, in the program's key table and in the toolkit's idea of the held modifiers.
void ReleaseHeldKeys();

// Whether a modal window (a form's or a toolkit dialog such as the file dialog) is open; it waits until
// that window has the focus, as a user does before typing. Then the keys a user types into its focused
// field: a press and release of each key, with the typed
// character for printable ones, through the whole key dispatch.
bool ModalWindowShown();
void TypeInFocus(const std::string& text);
void KeyPressInFocus(int vk, TShiftState shift = 0);
// The text of the focused field of a toolkit dialog (a line edit or a combo box), UTF-8.
std::string FocusedFieldText();
// Chooses an entry of the toolkit dialog's file-type list by its position.
void ChooseFileDialogType(int index);

// Mouse at client coordinates of the toolkit widget under the point (found from the control's window).
void MouseDown(TControl* window, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
void MouseUp(TControl* window, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
void MouseMove(TControl* window, int x, int y, TShiftState shift = 0);
void Click(TControl* window, int x, int y);
void DoubleClick(TControl* window, int x, int y);
// One wheel notch per 120 of delta (positive: away from the user).
void Wheel(TControl* window, int x, int y, int delta, TShiftState shift = 0);

// The close box of a form.
void CloseBox(TForm* form);
// Opens the item's menu as a click on it would (its updater runs), then closes it.
void OpenMenu(TMenuItem* item);
// The user chooses the item in its open menu.
void ChooseMenuItem(TMenuItem* item);
// The user picks an item of a combo box's list.
void ChooseComboItem(TControl* combo, int index);
// The caption the page control's tab shows (Shift-JIS): shortened with an ellipsis where the tab has
// no room for all of it or runs past the end of the tab row.
std::string TabShownText(TPageControl* pages, int index);
// Runs fn from the event loop as soon as it runs (for modal dialogs).
void RunSoon(std::function<void()> fn);
// Handles every waiting event.
void Pump();
// Gives the form's window the activation and the focus.
void Activate(TForm* form);
// The window system takes the activation from the form's window and gives it back, as it does when
// a message box comes over the window and goes (a scripted answer shows none).
void ActivationLeavesAndReturns(TForm* form);

}  // namespace test
}  // namespace platform
