// What the toolkit says while the program starts on its platform. The toolkit ends the process
// itself where its platform cannot go on: with a fatal message when the platform cannot be made,
// and, when its connection to the display server breaks (a Wayland socket that accepts and closes,
// an X server that goes away), with a warning followed at once by exit or _exit, from the
// Wayland client's event thread as well as from the main thread. Neither passes through the
// program's own code again, so the program reports both at the point the toolkit reports them, in
// its own words, and ends with status 1. A display server that answers but offers what the toolkit
// cannot do without (a compositor without surfaces) makes the toolkit's platform code fault instead:
// a fault before the start is over is reported in the program's words as well.
//
// The start is over only once the display server has shown the main window, not as the event loop
// begins: a display that broke or sends what is no display's (random bytes that pass for events)
// may still end the loop, and a quit before any window of the program could be seen is no user's.
// It ends the start with the program's message and status 1, before the settings are written.
#pragma once

#include <string>

class QWindow;

namespace platform {

// Installs the program's toolkit message handler for the start on the platform list given (empty:
// the toolkit's own choice), before the toolkit starts. Until ToolkitStarted, what the toolkit says
// is held back: shown afterwards as it would have been, or, should the platform fail, given as the
// reason. Calls after the first do nothing.
void BeginToolkitStart(const std::string& toolkitPlatform);
// The toolkit has made its platform: the messages held are shown, and from here on pass as they
// would have, but a broken connection to the display server is still a start that cannot go on,
// and so is a quit.
void ToolkitStarted();
// The start is over: the toolkit's messages are its own again.
void EndToolkitStart();
// The event loop is about to run with the window given (the main window) shown: the start ends once
// the display server has shown it (at once where it already has, or without a start to end).
void EndToolkitStartOnceShown(QWindow* window);
// Whether the toolkit has started but the display server has not shown the main window yet.
bool AwaitingFirstWindow();
// Ends a start that failed, with the program's message for the reason given and status 1.
[[noreturn]] void FailToolkitStart(const std::string& reason);

}  // namespace platform
