#include "support/tablet.h"

#include <algorithm>
#include <cmath>

#include "platform/input_tablet.h"
#include "platform/services_screen.h"

namespace tavu {

namespace {

constexpr uint32_t kMessageBase = 0x7FF0;
constexpr uint32_t kAllPacketFields = 0x1FFF;
constexpr uint32_t kButtonsRelative = 0x40;
constexpr uint32_t kContextOptions = 0x8005;  // system cursor, messages, margin
// Orientation is reported in tenths of a degree: a full turn for azimuth and twist, a right angle
// for altitude.
constexpr int32_t kAzimuthMax = 3600, kAltitudeMax = 900, kTwistMax = 3600;

int32_t Scaled(double fraction, int32_t max) {
    const double v = std::round(fraction * max);
    return std::isfinite(v) ? int32_t(std::clamp(v, -2147483648.0, 2147483647.0)) : 0;
}

}  // namespace

bool CTablet::LoadWintab(platform::HWND window, int32_t mode) {
    if (loaded || !platform::TabletPresent()) return open;
    loaded = true;
    pressureMax = platform::kTabletPressureMax;
    azimuth = altitude = twist = 0;
    hasAzimuth = hasAltitude = hasTwist = true;
    azimuthMax = kAzimuthMax;
    altitudeMax = kAltitudeMax;
    twistMax = kTwistMax;
    // The system context covers the whole virtual screen, Y growing upwards as tablets report it.
    defaultContext = TTabletContext();
    defaultContext.sysOrgX = platform::GetSystemMetrics(platform::SM_XVIRTUALSCREEN);
    defaultContext.sysOrgY = platform::GetSystemMetrics(platform::SM_YVIRTUALSCREEN);
    defaultContext.sysExtX = platform::GetSystemMetrics(platform::SM_CXVIRTUALSCREEN);
    defaultContext.sysExtY = platform::GetSystemMetrics(platform::SM_CYVIRTUALSCREEN);
    defaultContext.outOrgX = defaultContext.sysOrgX;
    defaultContext.outOrgY = defaultContext.sysOrgY;
    defaultContext.outExtX = defaultContext.sysExtX;
    defaultContext.outExtY = defaultContext.sysExtY;
    OpenContext(window, mode);
    return open;
}

void CTablet::OpenContext(platform::HWND window, int32_t mode) {
    (void)window;  // packets reach the application's hook whichever window owns the context
    activeContext = defaultContext;
    scaleX = scaleY = 1.0;
    TTabletContext& c = activeContext;
    c.messageBase = kMessageBase;
    c.packetData = kAllPacketFields;
    c.packetMode = kButtonsRelative;
    c.moveMask = kAllPacketFields;
    c.buttonUpMask = c.buttonDownMask;
    c.options |= kContextOptions;
    if (mode == 1) {
        const int32_t w = platform::GetSystemMetrics(platform::SM_CXSCREEN);
        const int32_t h = platform::GetSystemMetrics(platform::SM_CYSCREEN);
        c.outOrgX = c.outOrgY = c.sysOrgX = c.sysOrgY = 0;
        c.outExtX = w;
        c.outExtY = -h;
        c.sysExtX = w;
        c.sysExtY = h;
    } else {
        c.outExtY = -c.outExtY;
        // The platform reports positions in screen pixels: the factors from the context's extent to
        // the virtual screen come out as 1.
        const int32_t vw = platform::GetSystemMetrics(platform::SM_CXVIRTUALSCREEN);
        const int32_t vh = platform::GetSystemMetrics(platform::SM_CYVIRTUALSCREEN);
        if (c.sysExtX != 0) scaleX = double(vw) / c.sysExtX;
        if (c.sysExtY != 0) scaleY = double(vh) / c.sysExtY;
    }
    static uint32_t contexts = 0;
    context = ++contexts;
    open = true;
}

void CTablet::Reopen(platform::HWND window, int32_t mode) {
    if (!open) return;
    context = 0;
    OpenContext(window, mode);
    penActive = false;
}

void CTablet::FlushQueue() {
    // The platform delivers each packet as it comes; none waits in a queue of the context.
}

bool CTablet::OnPacket(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!open) return false;
    if (message == platform::WT_PACKET) {
        const platform::TTabletPacket& p = platform::CurrentTabletPacket();
        if (p.serial != wParam) return false;  // not the packet this message announced
        rawX = Scaled(p.x, 1);
        rawY = Scaled(p.y, 1);
        x = p.x * scaleX;
        y = p.y * scaleY;
        rawPressure = p.rawPressure;
        if (rawPressure > 0) penActive = true;
        pressure = double(rawPressure) / pressureMax;
        if (hasAzimuth) azimuth = double(Scaled(p.azimuth, azimuthMax)) / azimuthMax;
        if (hasAltitude)
            altitude = std::clamp(double(Scaled(p.altitude, altitudeMax)) / altitudeMax, -1.0, 1.0);
        if (hasTwist) twist = double(Scaled(p.twist, twistMax)) / twistMax;
        return true;
    }
    if (message == platform::WT_PROXIMITY) {
        penActive = (lParam & 0xFFFF) != 0;
        return true;
    }
    return false;
}

}  // namespace tavu
