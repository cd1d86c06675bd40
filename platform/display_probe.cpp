#include "platform/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "platform/environment_value.h"

namespace platform {

namespace {

uint16_t Read16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The sizes of the setup's parts, as the protocol lays them out in the server's byte order, which
// libxcb asks to be the client's own.
constexpr size_t kSetupFixed = 40, kFormatSize = 8, kScreenFixed = 40, kDepthFixed = 8, kVisualSize = 24;

// The atom every X server has under this name, before any client made one.
constexpr uint32_t kWmNameAtom = 39;

}  // namespace

bool XSetupWhole(const uint8_t* setup, size_t size) {
    if (!setup || size < kSetupFixed || setup[0] != 1 || Read16(setup + 2) != 11) return false;
    // Its own length, in 4-byte units after the first 8 bytes.
    if (8 + size_t(Read16(setup + 6)) * 4 > size) return false;
    size = 8 + size_t(Read16(setup + 6)) * 4;
    const size_t vendor = Read16(setup + 24);
    const size_t roots = setup[28], formats = setup[29];
    if (roots == 0) return false;
    size_t at = kSetupFixed + (vendor + 3) / 4 * 4 + formats * kFormatSize;
    for (size_t screen = 0; screen < roots; ++screen) {
        if (at + kScreenFixed > size) return false;
        const uint8_t* s = setup + at;
        // The root window, and a screen of some size.
        uint32_t root;
        std::memcpy(&root, s, 4);
        if (root == 0 || Read16(s + 20) == 0 || Read16(s + 22) == 0) return false;
        const size_t depths = s[39];
        at += kScreenFixed;
        for (size_t depth = 0; depth < depths; ++depth) {
            if (at + kDepthFixed > size) return false;
            at += kDepthFixed + size_t(Read16(setup + at + 2)) * kVisualSize;
        }
    }
    return at <= size;
}

bool XDisplayAnswers(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    bool ok = c && xcb_connection_has_error(c) == 0;
    if (ok) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const size_t length = setup ? 8 + size_t(setup->length) * 4 : 0;
        ok = setup && XSetupWhole(reinterpret_cast<const uint8_t*>(setup), length);
    }
    if (ok) {
        // A request answered as any X server answers it. A server that sends a reply without end
        // holds the start until its time limit ends it.
        static const char kName[] = "WM_NAME";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(sizeof kName - 1), kName), nullptr);
        ok = reply && reply->atom == kWmNameAtom && xcb_connection_has_error(c) == 0;
        std::free(reply);
    }
    if (c) xcb_disconnect(c);
    return ok;
}

std::string WaylandSocketPath() {
    std::string name = EnvironmentValue("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    if (name[0] == '/') return name;
    const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string() : runtime + "/" + name;
}

bool WaylandAnswers(const std::string& socketPath) {
    sockaddr_un addr{};
    if (socketPath.empty() || socketPath.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

}  // namespace platform
