/*
 * Draws by inverse mapping: each destination pixel is turned back into a source position, which is
 * then sampled. Positions are 16.16 fixed point, so the upper bits select the source pixel and the
 * next eight bits give the blend fraction. Each row computes its start in floating point and then
 * advances by constant steps, so truncation in the steps does not build up from row to row.
 */
#include "image/rotated_image8.h"

#include <cmath>

#include "image/safe_math.h"

namespace tavu {

uint8_t SampleBilinear8(const CImage8& image, int64_t U, int64_t V) {
    const int64_t fx = (U >> 8) & 255, fy = (V >> 8) & 255;
    // The weights sum to 255, with w11 taking the rounding remainder. Fractions of 0 give w00 =
    // 256 * 255 >> 8 = 255, an exact copy; fx 128 with fy 0 gives 127 and 128.
    const int64_t w00 = ((256 - fx) * (255 - fy)) >> 8;
    const int64_t w10 = ((fx + 1) * (255 - fy)) >> 8;
    const int64_t w01 = ((256 - fx) * fy) >> 8;
    const int64_t w11 = 255 - w00 - w10 - w01;
    const int64_t x = U >> 16, y = V >> 16;
    auto at = [&](int64_t px, int64_t py) -> int64_t {
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return 0;
        return image.GetPixel(int32_t(px), int32_t(py));
    };
    return uint8_t((at(x, y) * w00 + at(x + 1, y) * w10 + at(x, y + 1) * w01 + at(x + 1, y + 1) * w11) / 255);
}

void DrawRotatedImage8(CImage8* destination, const CImage8& source, double angle, double scale, bool bilinear,
                       const double* axis, const NRECT& rect, int32_t cx, int32_t cy) {
    // A zero scale would make the inverse infinite, and converting a non-finite value to an
    // integer is undefined.
    if (!destination || !destination->pixels || !source.pixels || scale == 0.0 || !std::isfinite(scale) ||
        !std::isfinite(angle))
        return;
    NRECT r = rect;
    // A negative extent is flipped first: x 10 with width -5 becomes x 5 with width 5.
    if (r.width < 0) r.Set(r.x + r.width, r.y, -r.width, r.height);
    if (r.height < 0) r.Set(r.x, r.y + r.height, r.width, -r.height);
    NRECT clipped;
    clipped.Intersect(r, NRECT(0, 0, destination->width, destination->height));
    if (clipped.width <= 0 || clipped.height <= 0) return;
    r = clipped;
    const double inv = 1.0 / scale;
    const double sx = axis ? axis[0] : 1.0, sy = axis ? axis[1] : 1.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double stepX = inv * sx * c, stepY = inv * sx * s;
    // At scale 2 without a turn, du is 32768: half a source pixel per destination pixel.
    const int64_t du = int64_t(stepX * 65536.0), dv = int64_t(stepY * 65536.0);
    const int32_t W = destination->width, H = destination->height;
    for (int32_t j = r.y; j < r.y + r.height; ++j) {
        // Offsets are measured from the centre of the whole destination, not of rect, so rect
        // merely selects which pixels are drawn.
        const double ox = (r.x - W / 2) * sx * inv, oy = (j - H / 2) * sy * inv;
        // The half puts the centre in the middle of source pixel cx; the shift by 16 then picks
        // that pixel.
        int64_t U = int64_t((ox * c - oy * s + cx + 0.5) * 65536.0);
        int64_t V = int64_t((ox * s + oy * c + cy + 0.5) * 65536.0);
        uint8_t* row = destination->GetPixelPtr(r.x, j);
        for (int32_t i = 0; i < r.width; ++i, U += du, V += dv) {
            if (bilinear) {
                // This writes even where the position is far outside the source, leaving 0 there.
                row[i] = SampleBilinear8(source, U, V);
            } else {
                const int64_t x = U >> 16, y = V >> 16;
                if (x >= 0 && y >= 0 && x < source.width && y < source.height)
                    row[i] = source.GetPixel(int32_t(x), int32_t(y));
            }
        }
    }
}

void DrawRotatedImage8Centred(CImage8* destination, const CImage8& source, double angle, double scale,
                              bool bilinear, int32_t cx, int32_t cy) {
    // The size is read before the shared checks run, so null has to be caught here.
    if (!destination) return;
    DrawRotatedImage8(destination, source, angle, scale, bilinear, nullptr,
                      NRECT(0, 0, destination->width, destination->height), cx, cy);
}

}  // namespace tavu
