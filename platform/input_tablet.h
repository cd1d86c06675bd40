// Pen tablet packets from the toolkit's tablet events: position in screen pixels (signed: monitors may
// lie left of or above the primary one), pressure on a 1024 scale, orientation as fractions (azimuth of
// a full turn, altitude of a right angle, twist), the eraser end, and proximity. Each event reaches the
// application's message hook as WT_PACKET or WT_PROXIMITY before the mouse events the toolkit makes of it.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint32_t WT_PACKET = 0x7FF0;
constexpr uint32_t WT_PROXIMITY = 0x7FF5;
constexpr int kTabletPressureMax = 1024;

struct TTabletPacket {
    double x = 0;
    double y = 0;
    int rawPressure = 0;
    int pressureMax = kTabletPressureMax;
    double pressure = 0;
    double azimuth = 0;
    // 0..1 for the pen tip; the eraser end gives the same magnitude negated (at least 1/1024).
    double altitude = 0;
    double twist = 0;
    bool eraser = false;
    bool inProximity = false;
    uint32_t serial = 0;
};

// The packet of the last tablet event.
const TTabletPacket& CurrentTabletPacket();
// True when a stylus is known to the system (or a test said so).
bool TabletPresent();
void SetTabletPresentForTesting(int present);

// Orientation from the tilt angles (degrees) and rotation (degrees): the fractions of the packet.
void TabletOrientation(double xTiltDeg, double yTiltDeg, double rotationDeg, double& azimuth,
                       double& altitude, double& twist);

// Records a packet and passes WT_PACKET (or WT_PROXIMITY, lParam low word 1 entering, 0 leaving) to the
// application's message hook; answers whether the hook handled it. Tests inject packets this way.
bool DeliverTabletPacket(const TTabletPacket& packet, bool proximityMessage);

}  // namespace platform
