// The pen tablet. The main window loads it once; the platform turns every pen event into a packet
// message (and entering or leaving the tablet into a proximity message) that reaches the main
// window's message hook before the mouse events made of it, and the hook hands each to OnPacket.
// After a packet the object holds the pen position in screen pixels, the pressure as a fraction of
// the device maximum and the three orientation angles as fractions of theirs; the shell and the
// input controller read these fields directly. Without a tablet everything stays closed and the
// mouse works as usual.
#pragma once

#include <cstdint>

namespace platform {
class TControl;
using HWND = TControl*;
}  // namespace platform

namespace tavu {

// The settings of a tablet context: where its packets go and how device coordinates map to the
// screen (output extents in screen pixels, Y negated so that it grows downwards).
struct TTabletContext {
    uint32_t messageBase = 0;
    uint32_t packetData = 0;
    uint32_t packetMode = 0;
    uint32_t moveMask = 0;
    uint32_t buttonDownMask = 0;
    uint32_t buttonUpMask = 0;
    uint32_t options = 0;
    int32_t outOrgX = 0, outOrgY = 0, outExtX = 0, outExtY = 0;
    int32_t sysOrgX = 0, sysOrgY = 0, sysExtX = 0, sysExtY = 0;
};

class CTablet {
public:
    double scaleX = 1.0, scaleY = 1.0;
    bool open = false;
    bool loaded = false;
    // The open context (a counter: each opening gets a new one); 0 when none.
    uint32_t context = 0;
    int32_t pressureMax = 1;
    int32_t azimuthMax = 0, altitudeMax = 0, twistMax = 0;
    bool hasAzimuth = false, hasAltitude = false, hasTwist = false;
    bool penActive = false;
    double x = 0, y = 0;
    int32_t rawX = 0, rawY = 0;
    double pressure = 0;
    double azimuth = 0, altitude = 0, twist = 0;
    int32_t rawPressure = 0;
    TTabletContext defaultContext;
    TTabletContext activeContext;

    // Opens a context on the window when a tablet is present (mode 0: the system's own mapping, 1: the
    // primary screen); answers open. A tablet missing at start stays closed for good.
    bool LoadWintab(platform::HWND window, int32_t mode);
    void OpenContext(platform::HWND window, int32_t mode);
    // When open: a new context with the mode, and the pen counts as away.
    void Reopen(platform::HWND window, int32_t mode);
    // When open: drops the packets still waiting.
    void FlushQueue();
    // Takes a packet or proximity message; true when it was one of them and was taken. Positions stay
    // signed (monitors may lie left of or above the primary one), and an altitude outside -1..1 is held
    // at the nearest end, never read as the eraser end.
    bool OnPacket(uint32_t message, uintptr_t wParam, intptr_t lParam);
};

}  // namespace tavu
