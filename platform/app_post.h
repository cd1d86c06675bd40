// Work handed to the event loop: it runs once the loop next handles events, after the current
// handler has returned (a hand-off is answered before the document it names is opened).
#pragma once

#include <functional>

namespace platform {

void PostToLoop(std::function<void()> work);

// Lets the windows shown so far come onto the screen: handles events until every shown top-level
// window has been exposed and painted, or until maxMs have passed (a window manager may never show
// a window, one on another desktop for instance). Work that would take the thread for a while waits
// for this so that the windows are not left blank meanwhile, and so that their first paints and the
// window manager's framing do not run beside it. Without a toolkit, returns at once.
void WaitForShownWindows(int maxMs);

}  // namespace platform
