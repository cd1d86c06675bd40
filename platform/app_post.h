// Work handed to the event loop: it runs once the loop next handles events, after the current
// handler has returned (a hand-off is answered before the document it names is opened).
#pragma once

#include <functional>

namespace platform {

class TForm;

void PostToLoop(std::function<void()> work);

// Hands work to the loop once the form's window is first on the screen: the toolkit paints the
// window as that news comes, and the work runs after it. A window manager may take its time to
// show a window and may never activate it (none does when none runs), so work that waits for the
// window to be there waits for this rather than for its activation. Call it when the form is shown
// (its OnShow); a window already on the screen, or one inside another window, hands the work to the
// loop at once.
void PostWhenOnScreen(TForm* form, std::function<void()> work);

}  // namespace platform
