// What the window manager draws around a form's window and lets the user do with it: the title bar,
// the border that sizes it, and the close, minimise and maximise buttons (platform/ only).
#pragma once

class QWidget;

namespace platform::detail {

struct TFrameButtons {
    bool titled = true;
    bool sizable = false;
    bool close = false;
    bool minimize = false;
    bool maximize = false;
    // Window managers reliably draw a title bar with all three buttons, or with the close button
    // alone (a toolbar's); they draw buttons a window did not ask for when it asks for none, or for
    // the close button with only one of the other two. Such a window has no frame from the window
    // manager and draws its caption, its buttons and its border itself.
    bool OwnCaption() const { return titled && !(close && minimize == maximize); }
    // The close button alone.
    bool CloseOnly() const { return titled && close && !minimize && !maximize; }
};

// Makes a top-level window a toolbar for an X window manager, so that its title bar has no minimise
// or maximise button; it stays one when the toolkit makes its native window anew. Nothing on other
// platforms.
void MarkAsToolbar(QWidget* window);

}  // namespace platform::detail
