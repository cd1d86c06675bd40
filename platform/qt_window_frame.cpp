#include "platform/qt_window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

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

}  // namespace platform::detail
