#include "filters/dither.h"

#include <algorithm>

#include "support/manga_system.h"

namespace tavu {

namespace {

// Ordered thresholds 0..15.
constexpr uint8_t kBayerMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// One line of four: the darkest rows (or columns) ink first.
constexpr uint8_t kLines4[4] = {0, 2, 3, 1};

int32_t Mod(int32_t v, int32_t n) {
    const int32_t r = v % n;
    return r < 0 ? r + n : r;
}

// min(255, m * n * n) < level, the ordered-matrix rule.
bool Ordered(int32_t m, int32_t n, uint8_t level) {
    return std::min(255, m * n * n) < level;
}

}  // namespace

void CDither::SetScreen(int32_t lineCount, int32_t resolution) {
    lines = std::max(1, lineCount);
    dpi = resolution > 0 ? resolution : 600;
    screen.Setup(1, lines, dpi);
}

bool CDither::Threshold(int32_t x, int32_t y, uint8_t level) const {
    switch (style) {
        case kHalftone:
            return screen.GetBit(x, y, level) != 0;
        case kBayer4:
            return Ordered(kBayerMatrix[Mod(y, 4)][Mod(x, 4)], 4, level);
        case kHorizontalLines:
            return Ordered(kLines4[Mod(y, 4)], 4, level);
        case kVerticalLines:
            return Ordered(kLines4[Mod(x, 4)], 4, level);
        default:
            return level >= 128;
    }
}

CDither DitherFromSettings(const CMangaSystem& settings) {
    CDither dither;
    dither.SetStyle(settings.ditherStyle);
    dither.SetScreen(settings.ditherLines, settings.ditherDpi);
    return dither;
}

std::function<uint8_t(int32_t, int32_t, uint8_t)> DitherFunction(const CMangaSystem* settings) {
    if (!settings) return nullptr;
    const CDither dither = DitherFromSettings(*settings);
    return [dither](int32_t x, int32_t y, uint8_t level) -> uint8_t { return dither.Threshold(x, y, level) ? 1 : 0; };
}

void StoreDither(CMangaSystem* settings, const CDither& dither) {
    if (!settings) return;
    settings->ditherStyle = dither.GetStyle();
    settings->ditherLines = dither.GetLines();
    settings->ditherDpi = dither.GetDpi();
}

}  // namespace tavu
