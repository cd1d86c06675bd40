/*
 * Keeps the latest pen packet in one static slot and turns pen angles into its fractions. A
 * delivery fills the slot before it sends a message carrying little more than the serial, so a
 * handler reads the rest through CurrentTabletPacket before the next packet replaces it.
 */
#include "platform/input_tablet.h"

#include <QInputDevice>
#include <cmath>

#include "platform/app_application.h"

namespace platform {

namespace {

TTabletPacket& Current() {
    static TTabletPacket p;
    return p;
}

// A negative value leaves the question to the device list; 0 or more is the answer itself.
int& PresentOverride() {
    static int v = -1;
    return v;
}

}  // namespace

const TTabletPacket& CurrentTabletPacket() {
    return Current();
}

bool TabletPresent() {
    if (PresentOverride() >= 0) return PresentOverride() != 0;
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->type() == QInputDevice::DeviceType::Stylus) return true;
    return false;
}

void SetTabletPresentForTesting(int present) {
    PresentOverride() = present;
}

// Azimuth 0 points toward -y and grows toward +x; an upright pen has no direction and gets 0.
void TabletOrientation(double xTiltDeg, double yTiltDeg, double rotationDeg, double& azimuth,
                       double& altitude, double& twist) {
    constexpr double kPi = 3.14159265358979323846;
    const double tx = std::tan(xTiltDeg * kPi / 180.0);
    const double ty = std::tan(yTiltDeg * kPi / 180.0);
    const double r = std::sqrt(tx * tx + ty * ty);
    altitude = (r == 0 ? 90.0 : std::atan(1.0 / r) * 180.0 / kPi) / 90.0;
    double az = r == 0 ? 0.0 : std::atan2(tx, -ty) * 180.0 / kPi;
    if (az < 0) az += 360.0;
    azimuth = az / 360.0;
    double tw = std::fmod(rotationDeg, 360.0);
    if (tw < 0) tw += 360.0;
    twist = tw / 360.0;
}

bool DeliverTabletPacket(const TTabletPacket& packet, bool proximityMessage) {
    static uint32_t serial = 0;
    Current() = packet;
    // Overwrites any serial the caller set; the first packet gets 1.
    Current().serial = ++serial;
    TMsg msg;
    msg.message = proximityMessage ? WT_PROXIMITY : WT_PACKET;
    msg.wParam = Current().serial;
    msg.lParam = proximityMessage ? (packet.inProximity ? 1 : 0) : 0;
    return Application().DeliverMessage(msg);
}

}  // namespace platform
