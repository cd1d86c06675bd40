/*
 * Binds the stroke renderer to a target, prepares it for a stroke and picks the newest segment
 * that can be drawn. Setting a target of one depth first drops the pointers of the others, so
 * depth tells which set is in use. BeginStroke reads the kind and the target, so both have to be
 * set before it. The free functions at the end do the sampling, averaging and pressure arithmetic.
 */
#include "brush/manga_brush.h"

#include <algorithm>
#include <cstring>

#include "brush/brush_script.h"
#include "image/safe_math.h"
#include "image/time_ms.h"

namespace tavu {

void TPixelLineState::ClearHitsX() {
    std::memset(hitsX, 0, sizeof(hitsX));
}

void TPixelLineState::ClearHitsY() {
    std::memset(hitsY, 0, sizeof(hitsY));
}

// Each twentieth counts once however often it was passed, so both sums stay within 0 to 20.
bool TPixelLineState::EnoughHits() const {
    int32_t x = 0, y = 0;
    for (int i = 0; i < 20; ++i) {
        x += hitsX[i] != 0;
        y += hitsY[i] != 0;
    }
    return x >= minHits || y >= minHits;
}

CMangaBrush::~CMangaBrush() {
    EndScript();
    // A script function kept alive elsewhere must not reach a destroyed brush.
    if (GetCurrentScriptBrush() == this) SetCurrentScriptBrush(nullptr);
}

void CMangaBrush::MarkStrokeTime() {
    strokeTime = GetTimeMs();
}

// Only forgets the grids and frees none of them, as they belong to the document.
void CMangaBrush::ClearTarget() {
    depth = 0;
    layer32 = backup32 = mix32 = blur32 = nullptr;
    coverage32 = coverage32b = mask32 = nullptr;
    layer8 = backup8 = coverage8 = coverage8b = mask8 = blur8 = nullptr;
    layer1 = backup1 = nullptr;
    coverage1 = coverage1b = mask1 = nullptr;
}

void CMangaBrush::SetTarget32(CImageTile32* layer, CImageTile32* backup, CImageTile8* coverage,
                              CImageTile8* coverageB, CImageTile32* mix, CImageTile8* mask, CImageTile32* blur) {
    ClearTarget();
    depth = 32;
    layer32 = layer;
    backup32 = backup;
    coverage32 = coverage;
    coverage32b = coverageB;
    mix32 = mix;
    mask32 = mask;
    blur32 = blur;
}

void CMangaBrush::SetTarget8(CImageTile8* layer, CImageTile8* backup, CImageTile8* coverage, CImageTile8* coverageB,
                             CImageTile8* mask, CImageTile8* blur) {
    ClearTarget();
    depth = 8;
    layer8 = layer;
    backup8 = backup;
    coverage8 = coverage;
    coverage8b = coverageB;
    mask8 = mask;
    blur8 = blur;
}

void CMangaBrush::SetTarget1(CImageTile1* layer, CImageTile1* backup, CImageTile8* coverage,
                             CImageTile8* coverageB, CImageTile8* mask) {
    ClearTarget();
    depth = 1;
    layer1 = layer;
    backup1 = backup;
    coverage1 = coverage;
    coverage1b = coverageB;
    mask1 = mask;
}

void CMangaBrush::SetCanvasInfo(int32_t width, int32_t height, int32_t dpi, double angle) {
    canvasWidth = width;
    canvasHeight = height;
    canvasDpi = dpi;
    canvasAngle = angle;
}

void CMangaBrush::BeginStroke(CBrushStroke& stroke, const TBrushDrawInfo& info) {
    // Debug text belongs to the stroke whose script wrote it; a later stroke of any kind must not
    // write it out again.
    debugText.Clear();
    // An empty stroke has no first point, so the last dab position keeps its old value.
    if (stroke.points.empty()) return;
    const double x = stroke.points[0].pos.x;
    const double y = stroke.points[0].pos.y;
    CBrushInfo* brush = stroke.GetBrushInfo();
    if (brush && (kind == kKindWatercolorDirect || kind == kKindWatercolor)) {
        const double w = brush->WidthAt(info.width, 1.0);
        // Option 1 is a percentage taken off the whole: 30 gives k = 0.7, 100 gives 0.
        const double k = 1.0 - brush->options.values[1] * 0.01;
        std::vector<CVector2<double>> points;
        AddSampleGrid(points, x, y, w * 0.5);
        if (depth == 32 && layer32) {
            brush->mixer.Begin(AverageTileColor32(*layer32, points), info.color, k);
        } else if (depth == 8 && layer8) {
            // The mean goes into bits 16 to 23, where WatercolorDab also puts its 8-bit samples.
            brush->mixer.Begin8(uint32_t(AverageTileValue8(*layer8, points)) << 16, info.color, k);
        }
    }
    if (kind == kKindProgram) CountScriptStroke();
    lastDabX = x;
    lastDabY = y;
}

bool CMangaBrush::DrawLatestSegment(CBrushStroke& stroke, NRECT& changed, const TBrushDrawInfo& info,
                                    bool smoothNow) {
    const int32_t n = stroke.Count();
    int32_t a;
    if (stroke.curve) {
        // With 4 samples a is 0: segment 0 to 1 is drawn while samples 2 and 3 lie beyond it. The
        // point smoothed is a + 1, the far end of the segment, so it has settled before anything
        // is drawn up to it.
        a = n - 4;
        if (a < 0) return false;
        if (stroke.smoothLive && smoothNow) stroke.SmoothPointAt(n - 3);
    } else {
        a = n - 3;
        if (a < 0) return false;
        if (stroke.smoothLive && smoothNow) stroke.SmoothPointAt(n - 2);
    }
    return DrawSegment(stroke, changed, info, a, a + 1);
}

int32_t RoundBristleCount(int32_t density, double R) {
    // Within the ranges of the brush's density (percent) and size, whatever the caller holds: the
    // count stays small and the product far from overflow.
    const int64_t d = std::clamp<int64_t>(density, 0, 100);
    // Density 50 and R 30 give 50 * 10 / 50 = 10 bristles; density 10 would give 2 and is raised
    // to 6.
    const int64_t r = std::clamp<int64_t>(TruncToInt32(R / 3.0), 0, kMaxRoundBrushSize / 3);
    return int32_t(std::max<int64_t>(6, d * r / 50));
}

double MixByPressure(double value, double minRatio, double pressure) {
    // A value of 200 with minRatio 0.25 gives 50 at pressure 0, 125 at 0.5 and 200 at 1.
    return value * minRatio + value * (1.0 - minRatio) * pressure;
}

void AddSampleGrid(std::vector<CVector2<double>>& points, double cx, double cy, double size) {
    // Sixteen steps make 17 points, so both edges are sampled: size 32 runs from cx - 16 to cx +
    // 16 in steps of 2.
    const double step = size / 16.0;
    for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 16; ++j) points.emplace_back(cx - size / 2 + j * step, cy - size / 2 + i * step);
    }
}

uint32_t AverageTileColor32(const CImageTile32& tiles, const std::vector<CVector2<double>>& points) {
    uint64_t n = 0, sa = 0, sr = 0, sg = 0, sb = 0;
    for (const CVector2<double>& p : points) {
        const uint32_t c = tiles.GetPixel(TruncToInt32(p.x), TruncToInt32(p.y));
        const uint64_t a = c >> 24;
        ++n;
        sa += a;
        // Weighting by alpha keeps clear pixels from darkening the mean: one opaque red and one
        // empty pixel give full red at alpha 127.
        sr += a * ((c >> 16) & 0xFFu);
        sg += a * ((c >> 8) & 0xFFu);
        sb += a * (c & 0xFFu);
    }
    // Also catches an empty list of points, where n is 0 and the division below would fail.
    if (sa == 0) return 0;
    return uint32_t(sa / n) << 24 | uint32_t(sr / sa) << 16 | uint32_t(sg / sa) << 8 | uint32_t(sb / sa);
}

uint8_t AverageTileValue8(const CImageTile8& tiles, const std::vector<CVector2<double>>& points) {
    if (points.empty()) return 0;
    uint64_t sum = 0;
    for (const CVector2<double>& p : points) sum += tiles.GetPixel(TruncToInt32(p.x), TruncToInt32(p.y));
    return uint8_t(sum / points.size());
}

}  // namespace tavu
