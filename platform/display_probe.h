// Whether the display servers the environment names can be reached, asked before the toolkit starts
// (the toolkit itself ends the process when it cannot reach its display).
#pragma once

#include <string>

namespace platform {

// True when an X server answers on the display named (DISPLAY's form, such as ":0").
bool XDisplayAnswers(const std::string& display);

// The socket a Wayland client connects to: WAYLAND_DISPLAY (or "wayland-0" when it is unset) in
// XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is a path. Empty when no socket can be named
// (a relative name without XDG_RUNTIME_DIR).
std::string WaylandSocketPath();

// True when a Wayland compositor accepts a connection on the socket path given.
bool WaylandAnswers(const std::string& socketPath);

}  // namespace platform
