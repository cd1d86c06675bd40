#include "filters/mono_tiles32.h"

#include <algorithm>

#include "image/progress.h"

namespace tavu {

namespace {

uint32_t Luma(uint32_t r, uint32_t g, uint32_t b) { return (r * 19595 + g * 38469 + b * 7471) / 65535; }
uint32_t Mean(uint32_t r, uint32_t g, uint32_t b) { return (r + g + b) / 3; }

template <uint32_t (*Grey)(uint32_t, uint32_t, uint32_t)>
bool Walk(const TFilterTarget& t, CImageTile32* grid) {
    if (!grid || !grid->tiles) return true;
    constexpr int32_t kSize = CImageTile32::kTileSize;
    const int32_t x0 = std::max(t.rect.x, 0), y0 = std::max(t.rect.y, 0);
    const int32_t x1 = std::min<int64_t>(int64_t(t.rect.x) + t.rect.width, grid->width);
    const int32_t y1 = std::min<int64_t>(int64_t(t.rect.y) + t.rect.height, grid->height);
    if (x0 >= x1 || y0 >= y1) return true;
    const int32_t firstRow = y0 / kSize, lastRow = (y1 - 1) / kSize;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = x0 / kSize; column <= (x1 - 1) / kSize; ++column) {
            CImage32* tile = grid->GetTile(column, row);
            if (!tile) continue;
            const int32_t left = std::max(x0, column * kSize), right = std::min(x1, (column + 1) * kSize);
            const int32_t top = std::max(y0, row * kSize), bottom = std::min(y1, (row + 1) * kSize);
            for (int32_t y = top; y < bottom; ++y) {
                uint32_t* p = tile->GetPixelPtr(left - column * kSize, y - row * kSize);
                if (!p) continue;
                for (int32_t x = left; x < right; ++x, ++p) {
                    const uint32_t c = *p;
                    if (!(c >> 24)) continue;
                    const uint32_t m = t.mask ? t.mask->GetPixel(x + t.offsetX, y + t.offsetY) : 255;
                    if (!m) continue;
                    const uint32_t r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
                    const uint32_t v = Grey(r, g, b);
                    const auto mix = [&](uint32_t old) { return m == 255 ? v : ((255 - m) * old + v * m) / 255; };
                    *p = (c & 0xff000000u) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
                }
            }
        }
        if (!ReportProgressRatio(t.progress, row - firstRow + 1, lastRow - firstRow + 1)) return false;
    }
    return true;
}

}  // namespace

bool MonoLumaTiles32(const TFilterTarget& target, CImageTile32* grid) { return Walk<Luma>(target, grid); }

bool MonoAverageTiles32(const TFilterTarget& target, CImageTile32* grid) { return Walk<Mean>(target, grid); }

}  // namespace tavu
