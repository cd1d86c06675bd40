#include "platform/display_probe.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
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

namespace {

// The standard error caught in a file of memory for the life of the object: libxcb writes there the
// reason a server gives for refusing a connection, as the server sent it, which a socket that is no
// X server's makes up to 256 KB of random bytes for the user's terminal. Nothing else of the
// program writes meanwhile: the start's time limit keeps a standard error of its own.
class CCaughtStandardError {
public:
    CCaughtStandardError() : saved_(dup(2)), file_(memfd_create("x-connection-said", MFD_CLOEXEC)) {
        if (saved_ >= 0 && file_ >= 0) caught_ = dup2(file_, 2) >= 0;
    }
    ~CCaughtStandardError() {
        Release();
        if (saved_ >= 0) close(saved_);
        if (file_ >= 0) close(file_);
    }
    CCaughtStandardError(const CCaughtStandardError&) = delete;
    CCaughtStandardError& operator=(const CCaughtStandardError&) = delete;

    // The standard error as it was, and the start of what was caught where it is a line or two of
    // plain text; empty otherwise.
    std::string Release() {
        if (!caught_) return std::string();
        caught_ = false;
        dup2(saved_, 2);
        char text[256];
        const ssize_t n = pread(file_, text, sizeof text, 0);
        std::string said(text, size_t(std::max<ssize_t>(n, 0)));
        while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ')) said.pop_back();
        for (const char ch : said)
            if ((ch < ' ' || ch > '~') && ch != '\n' && ch != '\t') return std::string();
        return n < ssize_t(sizeof text) ? said : std::string();
    }

private:
    int saved_, file_;
    bool caught_ = false;
};

}  // namespace

bool XDisplayAnswers(const std::string& display, std::string* refusal) {
    CCaughtStandardError caught;
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const std::string said = caught.Release();
    if (refusal) *refusal = said;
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
