// The document window's calls into its input controller for the gestures whose handling the
// controller grows step by step: each call is made when the controller offers the operation, and
// otherwise answers what an idle controller would (no flags, the default cursor, no status text).
// The view-only operations fall back to the view itself, so zooming works either way.
#pragma once

#include <cstdint>
#include <string>

#include "input/manga_event.h"
#include "platform/forms_types.h"
#include "view/manga_view.h"

namespace tavu::controller {

template <class E = CMangaEvent>
uint32_t MouseDown(E& e, platform::HWND w, uint8_t button, int32_t x, int32_t y) {
    if constexpr (requires { e.MouseDown(w, button, x, y); }) return uint32_t(e.MouseDown(w, button, x, y));
    return 0;
}

template <class E = CMangaEvent>
uint32_t MouseMove(E& e, platform::HWND w, uint8_t button, int32_t x, int32_t y) {
    if constexpr (requires { e.MouseMove(w, button, x, y); }) return uint32_t(e.MouseMove(w, button, x, y));
    return 0;
}

template <class E = CMangaEvent>
uint32_t MouseUp(E& e, platform::HWND w, uint8_t button, int32_t x, int32_t y) {
    if constexpr (requires { e.MouseUp(w, button, x, y); }) return uint32_t(e.MouseUp(w, button, x, y));
    return 0;
}

template <class E = CMangaEvent>
uint32_t DoubleClick(E& e, platform::HWND w) {
    if constexpr (requires { e.DoubleClick(w); }) return uint32_t(e.DoubleClick(w));
    return 0;
}

template <class E = CMangaEvent>
uint8_t ChooseCursor(E& e) {
    if constexpr (requires { e.ChooseCursor(); }) return uint8_t(e.ChooseCursor());
    return 0;
}

// Status texts: 0 the window's own panel, 1 and 2 the main window's panels.
template <class E = CMangaEvent>
std::string StatusText(const E& e, int index) {
    if constexpr (requires { e.statusText; e.hintText; e.keyWarningText; }) {
        if (index == 0) return e.statusText;
        if (index == 1) return e.hintText;
        return e.keyWarningText;
    }
    (void)e;
    (void)index;
    return std::string();
}

template <class E = CMangaEvent>
bool IsZoomInMode(const E& e) {
    if constexpr (requires { e.IsZoomInMode(); }) return e.IsZoomInMode();
    return false;
}

template <class E = CMangaEvent>
bool IsZoomOutMode(const E& e) {
    if constexpr (requires { e.IsZoomOutMode(); }) return e.IsZoomOutMode();
    return false;
}

// An input operation (stroke, drag, rubber band) is under way.
template <class E = CMangaEvent>
bool IsBusy(const E& e) {
    if constexpr (requires { e.IsIdle(); }) return !e.IsIdle();
    return false;
}

// Points collected by a point-list tool and not yet used.
template <class E = CMangaEvent>
bool HasPendingPoints(const E& e) {
    if constexpr (requires { e.clickPoints.empty(); }) return !e.clickPoints.empty();
    return false;
}

// A mouse button is held on the canvas.
template <class E = CMangaEvent>
bool ButtonDown(const E& e) {
    if constexpr (requires { e.buttonDown; }) return e.buttonDown;
    return false;
}

// The periodic hook of the watch timer; answers the flags.
template <class E = CMangaEvent>
uint32_t OnTimer(E& e) {
    if constexpr (requires { e.OnTimer(); }) return uint32_t(e.OnTimer());
    return 0;
}

// A message that may be a pen packet, with the pen's position in the window; answers the flags.
// Without the controller's own handling the packet only updates the tablet.
template <class E = CMangaEvent, class T>
uint32_t OnTabletMessage(E& e, T* tablet, uint32_t message, uintptr_t wParam, intptr_t lParam, int32_t x,
                         int32_t y) {
    if constexpr (requires { e.OnTabletMessage(message, wParam, lParam, x, y); }) {
        return uint32_t(e.OnTabletMessage(message, wParam, lParam, x, y));
    }
    (void)x;
    (void)y;
    if (tablet) tablet->OnPacket(message, wParam, lParam);
    return 0;
}

template <class E = CMangaEvent>
void ResetInputState(E& e, int32_t mode) {
    if constexpr (requires { e.ResetInputState(mode); }) {
        e.ResetInputState(mode);
    } else {
        e.Reset(mode != 0);
    }
}

// Zoom by one step, about the view centre or about the controller's pointer; answers the flags.
template <class E = CMangaEvent>
uint32_t ZoomIn(E& e, platform::HWND w, bool atCentre, int32_t px, int32_t py) {
    if constexpr (requires { e.CmdZoomInAtCenter(w); e.CmdZoomInAtPointer(w); }) {
        return uint32_t(atCentre ? e.CmdZoomInAtCenter(w) : e.CmdZoomInAtPointer(w));
    }
    if (!e.view) return 0;
    if (atCentre) e.view->ZoomInAtCenter(w);
    else e.view->ZoomInAtPoint(w, px, py);
    return 0x200000 | 0x10;
}

template <class E = CMangaEvent>
uint32_t ZoomOut(E& e, platform::HWND w, bool atCentre, int32_t px, int32_t py) {
    if constexpr (requires { e.CmdZoomOutAtCenter(w); e.CmdZoomOutAtPointer(w); }) {
        return uint32_t(atCentre ? e.CmdZoomOutAtCenter(w) : e.CmdZoomOutAtPointer(w));
    }
    if (!e.view) return 0;
    if (atCentre) e.view->ZoomOutAtCenter(w);
    else e.view->ZoomOutAtPoint(w, px, py);
    return 0x200000 | 0x10;
}

template <class E = CMangaEvent>
uint32_t SetZoom(E& e, platform::HWND w, double zoom) {
    if constexpr (requires { e.CmdSetZoom(w, zoom); }) return uint32_t(e.CmdSetZoom(w, zoom));
    if (!e.view) return 0;
    e.view->SetZoomAtCenter(w, zoom);
    return 0x200000 | 0x10;
}

}  // namespace tavu::controller
