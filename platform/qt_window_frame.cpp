#include "platform/qt_window_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::detail {

namespace {

// The window manager's hints of the Motif toolkit, which X window managers read for the functions
// they offer a window: the flags say which fields count.
constexpr uint32_t kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
                   kMwmFuncClose = 32;

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The program's connection to the X server, for a top-level window; null on other platforms.
xcb_connection_t* X11ConnectionFor(const QWidget* window) {
    if (!window || !window->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The value of a window's property, at most 256 bytes of it.
std::string PropertyBytes(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    std::string out;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    if (reply) {
        const int length = xcb_get_property_value_length(reply);
        if (length > 0) out.assign(static_cast<const char*>(xcb_get_property_value(reply)), size_t(length));
        std::free(reply);
    }
    return out;
}

// Openbox offers to minimise any window but a toolbar or a menu whatever the window's Motif
// functions say (it keeps every button a window manager of its own would give it), while the
// others take the functions: mutter, for one, draws no title bar for a toolbar at all.
bool ManagerTakesMinimiseFromTypeAlone(xcb_connection_t* connection) {
    // The atoms stay for the life of the server; the window manager may be another by now.
    static const xcb_atom_t checkAtom = AtomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    static const xcb_atom_t nameAtom = AtomNamed(connection, "_NET_WM_NAME");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::string check = PropertyBytes(connection, root, checkAtom);
    if (check.size() != 4) return false;
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.data(), 4);
    return PropertyBytes(connection, manager, nameAtom) == "Openbox";
}

}  // namespace

void MarkAsToolbar(QWidget* window) {
    xcb_connection_t* connection = X11ConnectionFor(window);
    if (!connection || !ManagerTakesMinimiseFromTypeAlone(connection)) return;
    // The attribute writes the window type of the native window there is now (made here if there is
    // none yet: the window manager reads the type as the window is mapped); the toolkit writes the
    // types of its window's property each time it makes the native window anew (as it does when a
    // modal window is kept above the others). 0x8 is the toolbar type there.
    window->winId();
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    if (QWindow* handle = window->windowHandle()) handle->setProperty("_q_xcb_wm_window_type", 0x8);
}

void LimitWindowFunctions(QWidget* window, const TFrameButtons& buttons) {
    xcb_connection_t* connection = X11ConnectionFor(window);
    if (!connection) return;
    static const xcb_atom_t atom = AtomNamed(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE) return;
    uint32_t functions = kMwmFuncMove;
    if (buttons.sizable) functions |= kMwmFuncResize;
    if (buttons.close) functions |= kMwmFuncClose;
    if (buttons.minimize) functions |= kMwmFuncMinimize;
    if (buttons.maximize) functions |= kMwmFuncMaximize;
    // A window that draws its caption and border itself asks for no decorations; any other leaves
    // them to the window manager, which draws the title bar with the buttons of the functions given.
    const uint32_t flags = buttons.OwnCaption() ? kMwmHintsFunctions | kMwmHintsDecorations : kMwmHintsFunctions;
    const uint32_t hints[5] = {flags, functions, 0, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5,
                        hints);
    xcb_flush(connection);
}

void RequestPlaceAfterMap(QWidget* window) {
    xcb_connection_t* connection = X11ConnectionFor(window);
    if (!connection) return;
    // The toolkit gives such a window the static gravity: the position is the client area's.
    const QPoint at = window->geometry().topLeft();
    const uint32_t values[2] = {uint32_t(int32_t(at.x())), uint32_t(int32_t(at.y()))};
    xcb_configure_window(connection, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         values);
    xcb_flush(connection);
}

void Unminimize(QWidget* window) {
    if (!window || !window->isWindow()) return;
    if (xcb_connection_t* connection = X11ConnectionFor(window)) {
        xcb_map_window(connection, xcb_window_t(window->winId()));
        xcb_flush(connection);
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

}  // namespace platform::detail
