/*
 * Answers questions about screens, colours and the pointer from Qt's current state, in the integer
 * forms its callers expect. Monitors and the pointer each have an override that is consulted
 * before Qt and stays in force until it is reset with a null pointer. The monitor override serves
 * EnumMonitors and ScreenRoomOf but not GetSystemMetrics, which reads the real primary screen.
 */
#include "platform/services_screen.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <optional>

#include "platform/color_ref.h"

namespace platform {

namespace {

// The optional keeps "no override" apart from an override that is an empty list.
std::optional<std::vector<TMonitor>>& MonitorOverride() {
    static std::optional<std::vector<TMonitor>> m;
    return m;
}

std::optional<TPoint>& CursorOverride() {
    static std::optional<TPoint> p;
    return p;
}

}  // namespace

// Without a screen the sizes fall back to 1024 by 768, and an index not listed answers 0.
int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect full = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect virt = screen ? screen->virtualGeometry() : full;
    const QRect avail = screen ? screen->availableGeometry() : full;
    QStyle* style = QApplication::style();
    const int caption = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 22;
    const int frame = style ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 : 4;
    switch (index) {
        case SM_CXSCREEN:
            return full.width();
        case SM_CYSCREEN:
            return full.height();
        case SM_CYCAPTION:
            return caption;
        case SM_CYMENU:
            return 20;
        case SM_CXFULLSCREEN:
            return avail.width();
        case SM_CYFULLSCREEN:
            // The caption is taken off the work area: 1040 available pixels with a caption of 22
            // give 1018.
            return avail.height() - caption;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return frame;
        case SM_XVIRTUALSCREEN:
            return virt.x();
        case SM_YVIRTUALSCREEN:
            return virt.y();
        case SM_CXVIRTUALSCREEN:
            return virt.width();
        case SM_CYVIRTUALSCREEN:
            return virt.height();
        default:
            return 0;
    }
}

std::vector<TMonitor> EnumMonitors() {
    if (MonitorOverride()) return *MonitorOverride();
    std::vector<TMonitor> out;
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    // Brings the primary screen to the front and leaves the others in Qt's order.
    std::stable_partition(screens.begin(), screens.end(), [primary](QScreen* s) { return s == primary; });
    for (QScreen* s : screens) {
        const QRect g = s->geometry();
        // Right and bottom lie one past the last pixel, unlike QRect::right() and bottom(). The
        // handle is the QScreen's address, so it means something only while that screen exists.
        out.push_back(TMonitor{TRect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()},
                               reinterpret_cast<uintptr_t>(s)});
    }
    return out;
}

void SetMonitorsForTesting(const std::vector<TMonitor>* monitors) {
    if (monitors)
        MonitorOverride() = *monitors;
    else
        MonitorOverride().reset();
}

TScreenRoom ScreenRoomOf(const TRect& frame) {
    // Half the size is added to the near edge, so a frame from -1280 to 0 has its middle at -640.
    const int x = frame.left + (frame.right - frame.left) / 2, y = frame.top + (frame.bottom - frame.top) / 2;
    if (MonitorOverride()) {
        const std::vector<TMonitor>& monitors = *MonitorOverride();
        // The far edges are excluded, so x = 1920 belongs to a monitor starting there and not to
        // one ending there. An empty override list falls through to the real screens.
        for (const TMonitor& m : monitors)
            if (x >= m.rect.left && x < m.rect.right && y >= m.rect.top && y < m.rect.bottom) return {m.rect, m.rect};
        if (!monitors.empty()) return {monitors.front().rect, monitors.front().rect};
    }
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all the frame serves as its own room, which leaves the caller nothing to
    // move the window into.
    if (!screen) return {frame, frame};
    const QRect g = screen->geometry(), a = screen->availableGeometry();
    return {{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()}, {a.x(), a.y(), a.x() + a.width(), a.y() + a.height()}};
}

uint32_t GetSysColor(int index) {
    const QPalette pal = QApplication::palette();
    switch (index) {
        case COLOR_APPWORKSPACE:
            return ColorRefOf(pal.color(QPalette::Dark));
        case COLOR_WINDOWTEXT:
            return ColorRefOf(pal.color(QPalette::WindowText));
        // An unlisted index shares the window background with these two.
        case COLOR_BTNFACE:
        case COLOR_MENUBAR:
        default:
            return ColorRefOf(pal.color(QPalette::Window));
    }
}

TPoint GetCursorPos() {
    // Tested before the cache, so a test position never gets into the remembered one.
    if (CursorOverride()) return *CursorOverride();
    // Under X11 each question is a round trip to the display server, which answers only once it has
    // done everything asked of it before (at start, drawing every window), and the tool windows
    // that follow the pointer ask one after another at each tick. An answer a few milliseconds old,
    // well inside one frame of the screen, stands for all of them.
    constexpr qint64 kFreshNs = 4'000'000;
    static QElapsedTimer age;
    static QPoint last;
    // The timer is invalid until its first start, so the first call always asks. It restarts after
    // the position has arrived, so the time spent waiting does not count towards the age.
    if (!age.isValid() || age.nsecsElapsed() >= kFreshNs) {
        last = QCursor::pos();
        age.start();
    }
    return TPoint{last.x(), last.y()};
}

void SetCursorPosForTesting(const TPoint* pos) {
    if (pos)
        CursorOverride() = *pos;
    else
        CursorOverride().reset();
}

}  // namespace platform
