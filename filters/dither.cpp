/*
 * Decides between ink and no ink by comparing a level with a threshold picked by position.
 * SetStyle prepares what Threshold reads, the dot screen or a 4 x 4 matrix, and builds the screen
 * from the lines and dpi that SetScreen stored, so SetScreen has to come first. ProgramDither
 * keeps the last binarisation built behind a lock, and DitherFunction wraps a copy of it as a
 * callback.
 */
#include "filters/dither.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "support/manga_system.h"

namespace tavu {

namespace {

constexpr int32_t kOrdered4[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

int32_t Wrap(int32_t v, int32_t n) {
    // The remainder of a negative number is negative or zero in C++: -1 % 4 is -1, which becomes
    // 3.
    const int32_t r = v % n;
    return r < 0 ? r + n : r;
}

}  // namespace

void CDither::SetMatrixSize(int32_t n) {
    matrixSize = std::max(0, n);
    matrix.resize(size_t(matrixSize) * size_t(matrixSize), 0);
}

void CDither::SetMatrixEntry(int32_t x, int32_t y, uint8_t value) {
    if (x < 0 || y < 0 || x >= matrixSize || y >= matrixSize) return;
    matrix[size_t(y) * size_t(matrixSize) + size_t(x)] = value;
}

bool CDither::SetScreen(int32_t lineCount, int32_t resolution) {
    if (lineCount < kMinLines || lineCount > kMaxLines || resolution < kMinDpi || resolution > kMaxDpi) return false;
    lines = lineCount;
    dpi = resolution;
    return true;
}

void CDither::SetStyle(int32_t value) {
    style = int8_t(value >= kHalftone && value <= kVerticalLines ? value : kThreshold);
    int32_t counter = 0;
    switch (style) {
        case kHalftone:
            halftone.Setup(1, double(lines), dpi);
            break;
        case kBayer4:
            SetMatrixSize(4);
            for (int32_t i = 0; i < 16; ++i) SetMatrixEntry(i % 4, i / 4, uint8_t(kOrdered4[i]));
            break;
        // Row 0 holds 0 to 3, so level 64 sets only that row of the four, and higher levels
        // thicken the line downward.
        case kHorizontalLines:
            SetMatrixSize(4);
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < 4; ++x) SetMatrixEntry(x, y, uint8_t(counter++));
            break;
        case kVerticalLines:
            SetMatrixSize(4);
            for (int32_t x = 0; x < 4; ++x)
                for (int32_t y = 0; y < 4; ++y) SetMatrixEntry(x, y, uint8_t(counter++));
            break;
        default:
            break;
    }
}

bool CDither::Threshold(int32_t x, int32_t y, uint8_t level) const {
    switch (style) {
        case kHalftone:
            return halftone.GetBit(x, y, level);
        case kThreshold:
            return level >= 128;
        default: {
            const int32_t n = matrixSize;
            if (n <= 0) return level >= 128;
            const int32_t m = matrix[size_t(Wrap(y, n)) * size_t(n) + size_t(Wrap(x, n))];
            // With n = 4 and entries 0 to 15 the thresholds run from 0 to 240 in steps of 16:
            // level 128 sets the 8 cells with entries 0 to 7, level 0 sets none and level 255 all
            // 16.
            return level > std::min(255, m * n * n);
        }
    }
}

CDither DitherFromSettings(const CMangaSystem& settings) {
    CDither dither;
    // When the screen is refused, the halftone style keeps the 60-line, 600 dpi screen the
    // constructor built; the other styles use no screen and are set regardless.
    if (dither.SetScreen(settings.ditherLines, settings.ditherDpi) || settings.ditherStyle != CDither::kHalftone)
        dither.SetStyle(settings.ditherStyle);
    return dither;
}

CDither ProgramDither(const CMangaSystem& settings) {
    // Rebuilding a dot screen is the slow part of a binarisation: one built screen is kept for as
    // long as the record asks for the same one (copies share its cells).
    static std::mutex lock;
    static std::unique_ptr<CDither> kept;
    static int32_t keptFor[3] = {-1, -1, -1};
    std::lock_guard<std::mutex> guard(lock);
    const int32_t key[3] = {settings.ditherStyle, settings.ditherLines, settings.ditherDpi};
    if (!kept || !std::equal(key, key + 3, keptFor)) {
        kept = std::make_unique<CDither>(DitherFromSettings(settings));
        std::copy(key, key + 3, keptFor);
    }
    // The copy is made before the guard unlocks, so another thread cannot replace the kept screen
    // meanwhile.
    return *kept;
}

void StoreDither(CMangaSystem* settings, const CDither& dither) {
    if (!settings) return;
    settings->ditherStyle = dither.GetStyle();
    settings->ditherLines = dither.GetLines();
    settings->ditherDpi = dither.GetDpi();
}

std::function<uint8_t(int32_t, int32_t, uint8_t)> DitherFunction(const CMangaSystem* settings) {
    if (!settings) return nullptr;
    // The callback owns this copy, so later changes to the record do not reach it.
    const CDither dither = ProgramDither(*settings);
    return [dither](int32_t x, int32_t y, uint8_t level) -> uint8_t { return dither.Threshold(x, y, level) ? 1 : 0; };
}

}  // namespace tavu
