#include "filters/radial_blur.h"

#include <algorithm>
#include <cmath>

#include "filters/blur_tile_walk.h"
#include "image/tile_side.h"

namespace tavu {

namespace {

// Three tiles of margin reach 383 pixels: 766 half-pixel steps.
constexpr double kMaxSteps = 766;

struct TRadial {
    double diagonal = 0;
    double twiceStrength = 0;
    int32_t margin = 1;
    int32_t cx = 0;
    int32_t cy = 0;
};

TRadial RadialFor(double width, double height, double strength, int32_t cx, int32_t cy) {
    TRadial r;
    r.diagonal = std::sqrt(width * width + height * height);
    r.twiceStrength = std::isfinite(strength) && strength > 0 ? 2 * strength : 0;
    r.margin = strength >= 256 ? 3 : strength >= 128 ? 2 : 1;
    r.cx = cx;
    r.cy = cy;
    return r;
}

// The line of pixel (x, y): n steps each way of (dx, dy), 16.16.
struct TRadialLine {
    int32_t n;
    int64_t dx, dy;
};

TRadialLine LineOf(const TRadial& r, int32_t x, int32_t y) {
    const double vx = double(x) - r.cx, vy = double(y) - r.cy;
    const double d = std::sqrt(vx * vx + vy * vy);
    const double ratio = r.diagonal > 0 ? std::min(d / r.diagonal, 1.0) : 0;
    TRadialLine line;
    line.n = int32_t(std::min(r.twiceStrength * ratio, kMaxSteps));
    const double ux = d > 0 ? vx / d : vx, uy = d > 0 ? vy / d : vy;
    // One step is half a pixel, in 16.16 fixed point.
    line.dx = int64_t(ux * 65536 / 2);
    line.dy = int64_t(uy * 65536 / 2);
    return line;
}

// The tiles around one tile, for reading samples without a look-up each: the widest square of
// them (up to the margin) whose tiles are all present, and the pixels of it inside the image.
template <class TGrid>
struct TNearTiles {
    const typename TGrid::Image* tiles[7][7] = {};
    int32_t column0 = 0, row0 = 0;
    int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the pixels whose samples need no checks

    TNearTiles(const TGrid& grid, int32_t column, int32_t row, int32_t margin) {
        for (int32_t k = margin; k >= 0; --k) {
            const int64_t bx0 = std::max<int64_t>(int64_t(column - k) * kTileSide, 0);
            const int64_t by0 = std::max<int64_t>(int64_t(row - k) * kTileSide, 0);
            const int64_t bx1 = std::min<int64_t>(int64_t(column + k + 1) * kTileSide, grid.width);
            const int64_t by1 = std::min<int64_t>(int64_t(row + k + 1) * kTileSide, grid.height);
            if (bx1 <= bx0 || by1 <= by0) continue;
            bool all = true;
            for (int64_t r = by0 / kTileSide; all && r <= (by1 - 1) / kTileSide; ++r)
                for (int64_t c = bx0 / kTileSide; all && c <= (bx1 - 1) / kTileSide; ++c)
                    all = grid.GetTile(int32_t(c), int32_t(r)) != nullptr;
            if (!all) continue;
            column0 = column - k;
            row0 = row - k;
            for (int32_t r = 0; r < 2 * k + 1; ++r)
                for (int32_t c = 0; c < 2 * k + 1; ++c) tiles[r][c] = grid.GetTile(column0 + c, row0 + r);
            x0 = bx0;
            y0 = by0;
            x1 = bx1 - 1;
            y1 = by1 - 1;
            return;
        }
    }
    typename TGrid::Value At(int64_t x, int64_t y) const {
        const auto* tile = tiles[(y >> 7) - row0][(x >> 7) - column0];
        return TGrid::TileRow(tile, int32_t(y))[x & (kTileSide - 1)];
    }
};

// Calls add(value) for each sample on the line through (x, y) from the centre that lies in a
// present tile.
template <class TGrid, class TAdd>
void RadialSamples(const TGrid& source, const TNearTiles<TGrid>& near, const TRadialLine& line, int32_t x, int32_t y,
                   TAdd add) {
    const int64_t n = line.n;
    // The ends of the line bound every sample on it.
    const int64_t ax = x + ((line.dx * -n) >> 16), bx = x + ((line.dx * n) >> 16);
    const int64_t ay = y + ((line.dy * -n) >> 16), by = y + ((line.dy * n) >> 16);
    if (std::min(ax, bx) >= near.x0 && std::max(ax, bx) <= near.x1 && std::min(ay, by) >= near.y0 &&
        std::max(ay, by) <= near.y1) {
        int64_t fx = line.dx * -n, fy = line.dy * -n;
        for (int64_t m = -n; m <= n; ++m, fx += line.dx, fy += line.dy) add(near.At(x + (fx >> 16), y + (fy >> 16)));
        return;
    }
    for (int64_t m = -n; m <= n; ++m) {
        const int64_t sx = x + ((line.dx * m) >> 16), sy = y + ((line.dy * m) >> 16);
        if (uint64_t(sx) >= source.width || uint64_t(sy) >= source.height) continue;
        if (!source.GetTile(int32_t(sx) / kTileSide, int32_t(sy) / kTileSide)) continue;
        add(source.GetPixel(int32_t(sx), int32_t(sy)));
    }
}

}  // namespace

namespace {

// The blur from source into destination, or with inPlace the image into itself (source and
// destination the same grid). False when memory for the work cannot be had; nothing is changed then.
template <class TGrid>
bool Blur(const TFilterTarget& target, const TGrid& source, TGrid* destination, double strength, int32_t centreX,
          int32_t centreY, bool inPlace) {
    using TValue = typename TGrid::Value;
    const TRadial r = RadialFor(double(source.width), double(source.height), strength, centreX, centreY);
    const auto make = [&](int32_t column, int32_t row, int32_t w, int32_t h, TValue* out) {
        const TNearTiles<TGrid> near(source, column, row, r.margin);
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                const int32_t x = column * kTileSide + i, y = row * kTileSide + j;
                TValue& result = out[size_t(j) * kTileSide + size_t(i)];
                if constexpr (TGrid::kIs32) {
                    // Every sum stays below 2^32: 1533 samples of at most 255 x 255.
                    uint32_t k = 0, sa = 0, sr = 0, sg = 0, sb = 0;
                    RadialSamples(source, near, LineOf(r, x, y), x, y, [&](uint32_t c) {
                        ++k;
                        const uint32_t a = c >> 24;
                        sa += a;
                        sr += a * ((c >> 16) & 255);
                        sg += a * ((c >> 8) & 255);
                        sb += a * (c & 255);
                    });
                    result = !k || !sa ? 0 : (sa / k) << 24 | (sr / sa) << 16 | (sg / sa) << 8 | sb / sa;
                } else {
                    uint32_t k = 0, sum = 0;
                    RadialSamples(source, near, LineOf(r, x, y), x, y, [&](uint8_t v) {
                        ++k;
                        sum += v;
                    });
                    result = uint8_t(k ? sum / k : 0);
                }
            }
    };
    if (inPlace) return BlurTilesInPlace(target, destination, r.margin, make);
    return BlurTilesInto(target, source, destination, r.margin, make);
}

}  // namespace

bool RadialBlurKernel32(const TFilterTarget& target, const CImageTile32& source, CImageTile32* destination,
                        double strength, int32_t centreX, int32_t centreY) {
    return Blur(target, source, destination, strength, centreX, centreY, false);
}

bool RadialBlurKernel8(const TFilterTarget& target, const CImageTile8& source, CImageTile8* destination,
                       double strength, int32_t centreX, int32_t centreY) {
    return Blur(target, source, destination, strength, centreX, centreY, false);
}

bool RadialBlurTiles32(const TFilterTarget& target, CImageTile32* image, double strength, int32_t centreX,
                       int32_t centreY) {
    return Blur(target, *image, image, strength, centreX, centreY, true);
}

bool RadialBlurTiles8(const TFilterTarget& target, CImageTile8* image, double strength, int32_t centreX,
                      int32_t centreY) {
    return Blur(target, *image, image, strength, centreX, centreY, true);
}

int64_t RadialBlurWorkBytes(const TFilterTarget& target, const TFilterGrid& grid, double strength, int32_t centreX,
                            int32_t centreY, bool inPlace) {
    const TRadial r = RadialFor(double(grid.width), double(grid.height), strength, centreX, centreY);
    return BlurTileRowsBytes(target, grid, inPlace ? r.margin : 0);
}

}  // namespace tavu
