// The document window's calls into its input controller, gathered in one place so the window's
// handlers read as the gestures they forward.
#pragma once

#include <cstdint>
#include <string>

#include "input/manga_event.h"
#include "platform/forms_types.h"

namespace tavu::controller {

inline uint32_t MouseDown(CMangaEvent& e, platform::HWND w, uint8_t button, int32_t x, int32_t y) {
    return e.MouseDown(w, button, x, y);
}

inline uint32_t MouseMove(CMangaEvent& e, platform::HWND w, uint8_t button, int32_t x, int32_t y) {
    return e.MouseMove(w, button, x, y);
}

inline uint32_t MouseUp(CMangaEvent& e, platform::HWND w, uint8_t button, int32_t x, int32_t y) {
    return e.MouseUp(w, button, x, y);
}

inline uint32_t DoubleClick(CMangaEvent& e, platform::HWND w) { return e.DoubleClick(w); }

inline uint8_t ChooseCursor(const CMangaEvent& e) { return uint8_t(e.ChooseCursor()); }

// Status texts: 0 the window's own panel, 1 and 2 the main window's panels.
inline std::string StatusText(const CMangaEvent& e, int index) {
    if (index == 0) return e.statusText;
    if (index == 1) return e.hintText;
    return e.keyWarningText;
}

inline bool IsZoomInMode(const CMangaEvent& e) { return e.IsZoomInMode(); }
inline bool IsZoomOutMode(const CMangaEvent& e) { return e.IsZoomOutMode(); }

// An input operation (stroke, drag, rubber band) is under way.
inline bool IsBusy(const CMangaEvent& e) { return !e.IsIdle(); }

// Points collected by a point-list tool and not yet used.
inline bool HasPendingPoints(const CMangaEvent& e) { return !e.clickPoints.empty(); }

// A mouse button is held on the canvas.
inline bool ButtonDown(const CMangaEvent& e) { return e.buttonDown; }

// The periodic hook of the watch timer; answers the flags.
inline uint32_t OnTimer(CMangaEvent& e, platform::HWND w = nullptr) { return e.OnTimer(w); }

// Forgets the gesture under way; mode 1 also forgets the held keys.
inline void ResetInputState(CMangaEvent& e, int32_t mode) { e.Reset(mode != 0); }

// Zoom by one step, about the view centre or about the controller's pointer; answers the flags.
inline uint32_t ZoomIn(CMangaEvent& e, platform::HWND w, bool atCentre, int32_t, int32_t) {
    return atCentre ? e.ZoomInAtCentre(w) : e.ZoomInAtPointer(w);
}

inline uint32_t ZoomOut(CMangaEvent& e, platform::HWND w, bool atCentre, int32_t, int32_t) {
    return atCentre ? e.ZoomOutAtCentre(w) : e.ZoomOutAtPointer(w);
}

inline uint32_t SetZoom(CMangaEvent& e, platform::HWND w, double zoom) { return e.SetZoomAtCentre(w, zoom); }

}  // namespace tavu::controller
