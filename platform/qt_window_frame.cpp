#include "platform/qt_window_frame.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// A property's 32-bit items, at most maxItems of them; none when it is missing or of another format.
std::vector<uint32_t> PropertyCardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                        uint32_t maxItems) {
    std::vector<uint32_t> out;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, maxItems),
        nullptr);
    if (reply) {
        const int length = xcb_get_property_value_length(reply);
        if (reply->format == 32 && length >= 4) {
            out.resize(std::min<size_t>(size_t(length) / 4, maxItems));
            std::memcpy(out.data(), xcb_get_property_value(reply), out.size() * 4);
        }
        std::free(reply);
    }
    return out;
}

// The atoms of what frames tell, asked once: they stay for the life of the server.
struct TFrameAtoms {
    xcb_atom_t extents, state, request, supported, check;
};

const TFrameAtoms& FrameAtoms(xcb_connection_t* connection) {
    static const TFrameAtoms atoms = {
        AtomNamed(connection, "_NET_FRAME_EXTENTS"), AtomNamed(connection, "WM_STATE"),
        AtomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS"), AtomNamed(connection, "_NET_SUPPORTED"),
        AtomNamed(connection, "_NET_SUPPORTING_WM_CHECK")};
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Whether the window manager running now names the atom among what it supports: one that has ended
// leaves its list on the root window, but not the window that says it runs.
bool ManagerSupports(xcb_connection_t* connection, xcb_atom_t atom) {
    const TFrameAtoms& a = FrameAtoms(connection);
    const xcb_window_t root = RootOf(connection);
    const std::vector<uint32_t> check = PropertyCardinals(connection, root, a.check, 1);
    if (check.size() != 1 || PropertyCardinals(connection, check[0], a.check, 1) != check) return false;
    const std::vector<uint32_t> supported = PropertyCardinals(connection, root, a.supported, 4096);
    return std::find(supported.begin(), supported.end(), atom) != supported.end();
}

// A frame as _NET_FRAME_EXTENTS gives it (left, right, top, bottom); false for a property that is
// missing or could be no frame's.
bool FrameOfExtents(const std::vector<uint32_t>& extents, TWindowFrame* frame) {
    constexpr uint32_t kLargest = 4096;
    if (extents.size() != 4 || *std::max_element(extents.begin(), extents.end()) > kLargest) return false;
    *frame = {int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])};
    return true;
}

// Passes the window manager's changes of a window's frame or management to the handler.
class FrameReportFilter : public QAbstractNativeEventFilter {
public:
    FrameReportFilter(xcb_connection_t* connection, void (*handler)(QWidget*))
        : atoms_(FrameAtoms(connection)), handler_(handler) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->atom != atoms_.extents && change->atom != atoms_.state) return false;
        // At once, before the events after it: a client that answers a later event (a ping of the
        // window manager's) has then placed the window by the frame.
        QWidget* window = QWidget::find(WId(change->window));
        if (window && window->isWindow()) handler_(window);
        return false;
    }

private:
    TFrameAtoms atoms_;
    void (*handler_)(QWidget*);
};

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

TFrameReport ReadFrameReport(const QWidget* window) {
    TFrameReport report;
    xcb_connection_t* connection = X11ConnectionFor(window);
    const xcb_window_t id = window ? xcb_window_t(window->internalWinId()) : 0;
    if (!connection || !id) return report;
    const TFrameAtoms& a = FrameAtoms(connection);
    // Normal (1) or minimised (3); the window manager takes the property away or writes withdrawn
    // (0) once it no longer manages the window.
    const std::vector<uint32_t> state = PropertyCardinals(connection, id, a.state, 1);
    report.managed = !state.empty() && (state[0] == 1 || state[0] == 3);
    report.framed = FrameOfExtents(PropertyCardinals(connection, id, a.extents, 4), &report.frame);
    return report;
}

bool ManagerReportsFrames(const QWidget* window) {
    xcb_connection_t* connection = X11ConnectionFor(window);
    return connection && ManagerSupports(connection, FrameAtoms(connection).extents);
}

bool AskFrameAhead(QWidget* window, int maxMs, TWindowFrame* frame) {
    static bool unanswered = false;
    xcb_connection_t* connection = X11ConnectionFor(window);
    if (!connection || unanswered) return false;
    const TFrameAtoms& a = FrameAtoms(connection);
    if (!ManagerSupports(connection, a.request)) return false;
    const xcb_window_t id = xcb_window_t(window->winId());
    if (FrameOfExtents(PropertyCardinals(connection, id, a.extents, 4), frame)) return true;
    xcb_client_message_event_t ask = {};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = a.request;
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(connection);
    // The answer is a property the window manager writes on the window: looked for, not waited for
    // as an event, which would take the toolkit's events from it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    do {
        if (FrameOfExtents(PropertyCardinals(connection, id, a.extents, 4), frame)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
    unanswered = true;
    return false;
}

void SetFrameReportHandler(void (*handler)(QWidget* window)) {
    static FrameReportFilter* filter = nullptr;
    if (filter || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    filter = new FrameReportFilter(x11->connection(), handler);
    qGuiApp->installNativeEventFilter(filter);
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
