#include "platform/qt_window_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::detail {

void MarkAsToolbar(QWidget* window) {
    if (!window || !window->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // The attribute writes the window type of the native window there is now (made here if there is
    // none yet: the window manager reads the type as the window is mapped); the toolkit writes the
    // types of its window's property each time it makes the native window anew (as it does when a
    // modal window is kept above the others). 0x8 is the toolbar type there.
    window->winId();
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
    if (QWindow* handle = window->windowHandle()) handle->setProperty("_q_xcb_wm_window_type", 0x8);
}

namespace {

// The window manager's hints of the Motif toolkit, which X window managers read for the functions
// they offer a window: the flags say which fields count.
constexpr uint32_t kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr uint32_t kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16,
                   kMwmFuncClose = 32;

xcb_atom_t MotifHintsAtom(xcb_connection_t* connection) {
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom != XCB_ATOM_NONE) return atom;
    const char* name = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (reply) {
        atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

}  // namespace

void LimitWindowFunctions(QWidget* window, const TFrameButtons& buttons) {
    if (!window || !window->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_atom_t atom = MotifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE) return;
    uint32_t functions = kMwmFuncMove;
    if (buttons.sizable) functions |= kMwmFuncResize;
    if (buttons.close) functions |= kMwmFuncClose;
    if (buttons.minimize) functions |= kMwmFuncMinimize;
    if (buttons.maximize) functions |= kMwmFuncMaximize;
    // No decorations: the window draws its caption and border itself.
    const uint32_t hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, 0, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5,
                        hints);
    xcb_flush(connection);
}

void Unminimize(QWidget* window) {
    if (!window || !window->isWindow()) return;
    auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        xcb_map_window(connection, xcb_window_t(window->winId()));
        xcb_flush(connection);
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

}  // namespace platform::detail
