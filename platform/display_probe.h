// Whether the display the environment names can be opened, asked before the toolkit starts (the
// toolkit itself ends the process when it cannot reach its display).
#pragma once

#include <string>

namespace platform {

// True when a display is named and answers (or a toolkit platform that needs none was chosen);
// otherwise false with the reason in words.
bool ProbeDisplay(std::string* reason);

}  // namespace platform
