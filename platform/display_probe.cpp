#include "platform/display_probe.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An X server answers when a connection to it can be made; libxcb is what the toolkit's own X
// platform is built on, so it is present wherever that platform is.
bool XDisplayAnswers(const std::string& display) {
    void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return true;  // nothing to ask with: leave the answer to the toolkit
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(lib, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(lib, "xcb_disconnect"));
    bool ok = true;
    if (connect && hasError && disconnect) {
        void* c = connect(display.c_str(), nullptr);
        ok = c && hasError(c) == 0;
        if (c) disconnect(c);
    }
    dlclose(lib);
    return ok;
}

bool WaylandAnswers(const std::string& name) {
    std::string path = name;
    if (path.empty() || path[0] != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + name;
    }
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

}  // namespace

std::string PreferredToolkitPlatform(int argc, const char* const* argv) {
    if (!Env("QT_QPA_PLATFORM").empty()) return std::string();
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!a) continue;
        const std::string arg(a[0] == '-' && a[1] == '-' ? a + 1 : a);
        if (arg == "-platform" || arg.rfind("-platform=", 0) == 0) return std::string();
    }
    const bool wayland = !Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland";
    if (!wayland || Env("DISPLAY").empty()) return std::string();
    return "xcb;wayland";
}

bool ProbeDisplay(std::string* reason) {
    const std::string platformName = Env("QT_QPA_PLATFORM");
    if (!platformName.empty() && platformName.rfind("xcb", 0) != 0 && platformName.rfind("wayland", 0) != 0) {
        return true;
    }
    const std::string wayland = Env("WAYLAND_DISPLAY");
    const std::string x = Env("DISPLAY");
    if (!wayland.empty() && platformName.rfind("xcb", 0) != 0 && WaylandAnswers(wayland)) return true;
    if (!x.empty()) {
        if (XDisplayAnswers(x)) return true;
        if (reason) *reason = "the display \"" + x + "\" cannot be opened";
        return false;
    }
    if (reason) {
        *reason = wayland.empty() ? "no display is named (DISPLAY and WAYLAND_DISPLAY are unset)"
                                  : "the display \"" + wayland + "\" cannot be opened";
    }
    return false;
}

}  // namespace platform
