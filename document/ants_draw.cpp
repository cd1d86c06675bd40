// Painting the marching ants: every unit edge of the selection outline is mapped through the
// view's zoom, turn and mirror and drawn as a run of dashed pixels, the dash pattern following the
// screen direction of the edge so that the ants move along it whatever the turn.
#include <cmath>

#include "document/ants.h"
#include "platform/gdi_device_context.h"

namespace tavu {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586;

// Both targets share this loop and differ only in `set`, which gets a finished device pixel and
// its colour. The normalised angle is written back to ants, so drawing changes the object. The
// answer counts each run in the list, those rejected by the clip included.
template <class TTile, class TSetPixel>
int32_t PaintAnts(CAnts<TTile>& ants, uint8_t phase, uint32_t white, uint32_t black, int32_t x, int32_t y,
                  TSetPixel set) {
    // An angle far outside one turn is still brought into [0, 2 pi).
    double angle = std::isfinite(ants.angle) ? std::fmod(ants.angle, kTwoPi) : 0.0;
    // fmod keeps the sign of its first operand, so a negative angle is still negative here. Adding
    // a turn to something like -1e-20 rounds to 2 pi itself, which the next line takes back to 0.
    if (angle < 0) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    ants.angle = angle;
    const int32_t degrees = int32_t(angle * (1 / kPi) * 180) % 360;
    // Near a quarter or three-quarter turn a canvas-vertical edge lies mostly horizontal on the
    // screen, so its dashes have to be counted along x instead of y.
    const bool swap = (degrees >= 45 && degrees <= 135) || (degrees >= 225 && degrees <= 315);
    const double zoom = ants.zoom;
    // Rounded up so that neighbouring edges leave no gap: at zoom 2.5 they start at 0, 2 and 5,
    // and 3 pixels each cover 0-2, 2-4 and 5-7.
    const int32_t n = zoom >= 1 ? int32_t(std::ceil(zoom)) : 1;
    // 16.16 fixed point for the unturned view up to zoom 1: zoom 0.5 gives 32768, and x = 7
    // becomes (7 * 32768) >> 16 = 3.
    const int64_t zf = int64_t(zoom * 65536);
    const double c = std::cos(angle), s = std::sin(angle);
    const int64_t clipRight = int64_t(ants.clipX) + ants.clipWidth, clipBottom = int64_t(ants.clipY) + ants.clipHeight;
    auto colour = [&](int32_t px, int32_t py, bool vertical) {
        int32_t along = vertical ? py : px;
        if (swap) along = vertical ? px : py;
        // Phase 0 gives white at 0-3 and black at 4-7. The pattern repeats every 8 pixels, so the
        // phase can wrap from 255 to 0 without a jump.
        return ((phase + along) & 4) ? black : white;
    };
    int32_t processed = 0;
    for (const TAntsData& e : ants.runs) {
        ++processed;
        int32_t rx, ry;
        if (angle == 0) {
            if (zoom <= 1) {
                rx = int32_t((zf * e.x) >> 16);
                ry = int32_t((zf * e.y) >> 16);
            } else {
                rx = int32_t(e.x * zoom);
                ry = int32_t(e.y * zoom);
            }
        } else {
            const double X = e.x * zoom, Y = e.y * zoom;
            rx = int32_t(X * c - Y * s);
            ry = int32_t(X * s + Y * c);
        }
        if (ants.mirrored) rx = -rx;
        const int32_t px = ants.originX + rx + x, py = ants.originY + ry + y;
        if (px < ants.clipX || py < ants.clipY || px >= clipRight || py >= clipBottom) continue;
        const bool vertical = e.vertical != 0;
        // In the plain view a run on the right or bottom border starts one pixel past the canvas,
        // so it is drawn one pixel back.
        const int32_t across = vertical ? (e.x == ants.maskWidth ? -1 : 0) : (e.y == ants.maskHeight ? -1 : 0);
        if (zoom < 1) {
            const int32_t qx = vertical ? px + across : px, qy = vertical ? py : py + across;
            set(qx, qy, colour(qx, qy, vertical));
            continue;
        }
        for (int32_t k = 0; k < n; ++k) {
            int32_t qx, qy;
            if (angle == 0) {
                // Mirroring negated the start of the edge, so a horizontal edge must also grow
                // leftwards from it.
                qx = vertical ? px + across : px + (ants.mirrored ? -k : k);
                qy = vertical ? py + k : py + across;
            } else {
                // Step k along the edge and `across` over it, turned like the edge start, then mirrored.
                const double ax = vertical ? across : k, ay = vertical ? k : across;
                double tx = ax * c - ay * s;
                const double ty = ax * s + ay * c;
                if (ants.mirrored) tx = -tx;
                qx = px + int32_t(tx);
                qy = py + int32_t(ty);
            }
            set(qx, qy, colour(qx, qy, vertical));
        }
    }
    return processed;
}

}  // namespace

template <class TTile>
int32_t CAnts<TTile>::DrawToWindow(platform::TDeviceContext* dc, uint8_t phase, uint32_t white, uint32_t black,
                                   int32_t x, int32_t y) {
    if (!dc) return 0;
    return PaintAnts(*this, phase, white, black, x, y, [dc](int32_t px, int32_t py, uint32_t c) { dc->SetPixel(px, py, c); });
}

template <class TTile>
int32_t CAnts<TTile>::DrawToImage(CImage32* image, uint8_t phase, uint32_t white, uint32_t black, int32_t x,
                                  int32_t y) {
    if (!image) return 0;
    return PaintAnts(*this, phase, white, black, x, y,
                     [image](int32_t px, int32_t py, uint32_t c) { image->SetPixel(px, py, c); });
}

// The definitions live in this source file, so each tile grid type that is to be drawn needs its
// pair of instantiations here.
template int32_t CAnts<CImageTile8>::DrawToWindow(platform::TDeviceContext*, uint8_t, uint32_t, uint32_t, int32_t,
                                                   int32_t);
template int32_t CAnts<CImageTile8>::DrawToImage(CImage32*, uint8_t, uint32_t, uint32_t, int32_t, int32_t);

}  // namespace tavu
