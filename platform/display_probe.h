// Whether the display servers the environment names can be reached, asked before the toolkit starts
// (the toolkit itself ends the process when it cannot reach its display).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// True when an X server answers on the display named (DISPLAY's form, such as ":0"): its
// connection setup is whole and it answers a request as an X server does. Whatever else sends bytes
// on the display's socket (a program that is no X server, a server gone wrong) is no display: the
// toolkit would read its setup out of bounds, wait for good on a reply that never ends, or take its
// bytes for the user's input. The reason a server gives for refusing the connection goes to
// refusal (when given) where it is plain text, and nothing of what the server sent reaches the
// standard error.
bool XDisplayAnswers(const std::string& display, std::string* refusal = nullptr);

// Whether the bytes are a whole X connection setup that accepts the connection (the setup's length
// as the server gives it): protocol 11, and its vendor, pixmap formats and at least one screen with
// its depths and visuals all within that length.
bool XSetupWhole(const uint8_t* setup, size_t size);

// The socket a Wayland client connects to: WAYLAND_DISPLAY (or "wayland-0" when it is unset) in
// XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is a path. Empty when no socket can be named
// (a relative name without XDG_RUNTIME_DIR).
std::string WaylandSocketPath();

// True when a Wayland compositor accepts a connection on the socket path given.
bool WaylandAnswers(const std::string& socketPath);

}  // namespace platform
