// Which windows the window manager keeps above the others. The tool windows (forms that stay on top)
// stand above the main window and the documents; a modal window (a dialog, the 3D editor, a file
// dialog or a message box, also one opened from another dialog) must stand above them, with its
// title bar and buttons in view. So a modal window is kept above the others too while it is shown:
// shown after the tool windows, it stands over them, and one opened from it over it in turn. The
// tool windows keep their place: dropping it would let the window manager put them under the main
// window for as long as the dialog is up. (platform/ only.)
#pragma once

class QWidget;

namespace platform {

class TForm;

// Whether the window manager is asked to keep the form's window above the others now: a form that
// stays on top is, and so is a modal window while it is shown.
bool IsKeptAboveOthers(const TForm* form);

}  // namespace platform

namespace platform::detail {

// A window of the toolkit is about to be shown (before the window system maps it).
void WindowShowing(QWidget* window);
// A window of the toolkit was hidden.
void WindowHidden(QWidget* window);
// Whether the window is kept above the others now.
bool KeptAbove(const QWidget* window);

}  // namespace platform::detail
