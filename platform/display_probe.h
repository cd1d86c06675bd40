// Whether the display the environment names can be opened, asked before the toolkit starts (the
// toolkit itself ends the process when it cannot reach its display).
#pragma once

#include <string>

namespace platform {

// True when a display is named and answers (or a toolkit platform that needs none was chosen);
// otherwise false with the reason in words.
bool ProbeDisplay(std::string* reason);

// The toolkit platform to ask for when the user has chosen none (neither QT_QPA_PLATFORM nor
// -platform on the command line): on a Wayland session, where a program cannot place its own
// windows and the tool windows would lose their places, the X server that runs beside it (XWayland)
// when one is named, with Wayland as the fallback ("xcb;wayland"). Empty otherwise: the toolkit's
// own choice.
std::string PreferredToolkitPlatform(int argc, const char* const* argv);

}  // namespace platform
