// What the window manager draws around a form's window and lets the user do with it: the title bar,
// the border that sizes it, and the close, minimise and maximise buttons; the state it shows the
// window in as it first maps it; and what it says of the frame it draws (platform/ only).
#pragma once

#include "platform/forms_form.h"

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

// Makes a top-level window without a minimise button a toolbar for an X window manager that decides
// from the type alone whether a window can be minimised (openbox), so that its title bar has no
// minimise or maximise button; it stays one when the toolkit makes its native window anew. Nothing
// under other window managers, which take the functions LimitWindowFunctions gives (and may draw no
// title bar for a toolbar), nor on other platforms.
void MarkAsToolbar(QWidget* window);

// Tells an X window manager what it may do with a window that draws its own caption (OwnCaption)
// or has the close button alone (CloseOnly): move it, size it where the border allows, and close,
// minimise or maximise it only where the caption has that button, so that neither a key of the
// window manager nor its task bar hides a window that has no way back. Window managers draw the
// buttons of a framed window from these functions (a close-only window keeps the type the toolkit
// gives it, a utility window or a dialog, which every window manager frames with a title bar). The
// toolkit leaves every function to a window that draws its own caption, and writes its own functions
// again whenever it makes the native window anew, so this is done each time the window is shown.
// Nothing on other platforms.
void LimitWindowFunctions(QWidget* window, const TFrameButtons& buttons);

// Asks an X window manager, right after a top-level window is mapped, to move it where it stands
// (its client area's corner, as the toolkit gives it for a window it was told where to put). Mutter
// maximises a window that covers most of the screen as it first shows it, unless the program has
// moved the window by then, and it takes the requests in the order they were sent: a window shown
// in its normal state at a place of the program's comes up in that state, there, wherever the race
// between the window manager showing it and the program following its frame goes. Other window
// managers move the window where it is already. Nothing on other platforms.
void RequestPlaceAfterMap(QWidget* window);

// What an X window manager says of a top-level window: whether it manages the window now (it has
// mapped it, shown or minimised), and the frame it draws around it, which it also tells of a window
// it has not mapped yet when asked (AskFrameAhead). The toolkit learns of a frame only when the window
// moves or changes size as it sees it, which a window manager that frames a window where it already
// stands never makes it do: the window manager's own word is read instead.
struct TFrameReport {
    bool managed = false;
    bool framed = false;  // the window manager has said what frame it draws (none, perhaps)
    TWindowFrame frame;
};
TFrameReport ReadFrameReport(const QWidget* window);

// Whether an X window manager runs that says what frame it draws around each window it manages: it
// frames a shown window sooner or later, however busy the machine is.
bool ManagerReportsFrames(const QWidget* window);

// Asks an X window manager what frame it will draw around a top-level window once it maps it, as the
// window is now (its type and hints), and waits for the answer at most maxMs. A window manager that
// leaves a question unanswered is asked no more. Answers whether the frame came; nothing on other
// platforms or without such a window manager.
bool AskFrameAhead(QWidget* window, int maxMs, TWindowFrame* frame);

// Calls handler, as the toolkit takes the window manager's word, with each top-level window of the
// program whose frame or management the window manager has changed (nothing on other platforms).
// One handler, set once.
void SetFrameReportHandler(void (*handler)(QWidget* window));

// Brings a minimised top-level window back onto the desktop without activating it: an X client
// does it by mapping its window again, which window managers honour whatever their own state of it.
void Unminimize(QWidget* window);

}  // namespace platform::detail
