/*
 * Turns choices made in brush design controls into brush settings, and tests a script by running
 * it. Style indices and brush types are mapped in both directions by a table and a switch that
 * must agree. Sizes, stepped or typed, pass through one clamp. Nothing here keeps state between
 * calls.
 */
#include "brush/brush_design.h"

#include <algorithm>
#include <cmath>

#include "brush/manga_brush.h"
#include "document/brush_info.h"
#include "document/brush_stroke.h"
#include "image/file_read.h"

namespace tavu {

namespace {

// The position in this table is the style index, so its order must match the cases in
// ApplyBrushStyleIndex.
constexpr int8_t kStyleTypes[kBrushStyleCount] = {CBrushInfo::kPen,   CBrushInfo::kErase,   CBrushInfo::kWatercolor,
                                                  CBrushInfo::kAirbrush, CBrushInfo::kEdge, CBrushInfo::kRound,
                                                  CBrushInfo::kBlur,  CBrushInfo::kProgram, CBrushInfo::kBitmap};

}  // namespace

int32_t BrushStyleIndexOfType(int32_t type) {
    for (int32_t i = 0; i < kBrushStyleCount; ++i)
        if (kStyleTypes[i] == type) return i;
    return 0;
}

void ApplyBrushStyleIndex(CBrushInfo* brush, int32_t index) {
    switch (index) {
        case 1: brush->SetTypeErase(); break;
        case 2: brush->SetTypeWatercolor(); break;
        case 3: brush->SetTypeAirbrush(); break;
        case 4: brush->SetTypeEdge(); break;
        case 5: brush->SetTypeRound(); break;
        case 6: brush->SetTypeBlur(); break;
        case 7: brush->SetTypeProgram(); break;
        case 8: brush->SetTypeBitmap(); break;
        default: brush->SetTypePen(); break;
    }
}

// The minimum must not exceed 500, since std::clamp is undefined when its bounds are reversed.
double ClampBrushSize(double size, double minimum) { return std::clamp(size, minimum, 500.0); }

// The size before the step picks the band, and from 30 up integer division drops the result to a
// multiple of the band's step. So 95 up gives 97, then 96, while 100 down uses the step of 5 and
// gives 95.
double StepBrushSize(double s, int32_t d, double minimum) {
    if (s < 10)
        s = s + 0.5 * d;
    else if (s < 30)
        s = std::trunc(s + d);
    else if (s < 100)
        s = double(int64_t(std::trunc(s + 2 * d)) / 2 * 2);
    else if (s < 200)
        s = double(int64_t(std::trunc(s + 5 * d)) / 5 * 5);
    else
        s = double(int64_t(std::trunc(s + 10 * d)) / 10 * 10);
    return ClampBrushSize(s, minimum);
}

double PressureControlAt(int32_t x, int32_t w) {
    // At least 1, so a box narrower than 2 pixels cannot divide by zero.
    const int32_t half = std::max(1, w / 2);
    if (x < half) {
        const double c = double(x) / half;
        return c == 0 ? 0.01 : c;
    }
    // With w = 80, column 79 gives 39 / 40 * 3 + 1 = 3.925, so 4 itself is only reached at x = 80.
    return double(x - half) / half * 3 + 1;
}

bool BrushScriptLoads(const std::string& path) {
    // A trial run of the script's main on a brush that draws nowhere: it loads, is text, and its
    // main runs within the budget.
    CBrushInfo info;
    info.SetTypeProgram();
    info.programFile = path;
    CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    CMangaBrush brush;
    return brush.TestScript(stroke);
}

}  // namespace tavu
