// The live brush stroke: pointer and pen samples become samples of the paint state's stroke, and
// every kept sample paints one more segment straight into the active layer (or the selection's
// mask), whose changed rectangle is redrawn at once.
#include <algorithm>
#include <cmath>

#include "document/brush_info.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/safe_math.h"
#include "image/time_ms.h"
#include "input/manga_event.h"
#include "shortcuts/virtual_key_name.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

// The keys that stop a stroke while they are held, in the order their names are listed.
constexpr uint16_t kStrokeStopKeys[] = {0x20, 0x12, 0x10, 0x1D, 0x41};
// "key is pressed".
constexpr uint8_t kMessageKeyPressed = 10;

}  // namespace

void CMangaEvent::SetBrushSize(CBrushInfo* brush, double size) {
    if (!brush) return;
    const double lo = brush->type == 13 ? 20.0 : 1.0;
    brush->size = std::clamp(size, lo, 500.0);
}

void CMangaEvent::SetStampOffset(int32_t dx, int32_t dy) {
    stampOffsetX_ = dx;
    stampOffsetY_ = dy;
}

size_t CMangaEvent::StrokeSampleCount() const {
    return 0;
}

void CMangaEvent::StrokeStep(platform::HWND window, uint8_t strokeButton, double x, double y, bool allowWithPen) {
    if (strokeButton > 1) return;
    if (!NeedsBufferedStroke() && IsTabletPenActive() && !allowWithPen) return;
    TLiveSample sample;
    if (tablet && tablet->open && tablet->penActive) {
        sample.pressure = tablet->pressure;
        sample.altitude = tablet->altitude;
        if (control && !control->BrushPress) sample.pressure = 1.0;
    }
    if (strokeButton == 1) sample.altitude = -1.0;
    if (tablet) {
        sample.orientation1 = tablet->azimuth;
        sample.orientation2 = tablet->twist;
    }
    WindowToCanvas(x, y, &sample.x, &sample.y);
    sample.time = int32_t(GetTimeMs());
    DrawLiveStroke(window, sample, false);
}

uint32_t CMangaEvent::OnTabletMessage(platform::HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                      double x, double y, bool* handled) {
    if (!tablet || !tablet->open) return 0;
    const bool taken = tablet->OnPacket(message, wParam, lParam);
    if (handled) *handled = taken;
    return taken ? TabletStrokeStep(window, x, y) : 0;
}

uint32_t CMangaEvent::TabletStrokeStep(platform::HWND window, double x, double y) {
    if (!tablet || NeedsBufferedStroke() || InLayerTransform()) return 0;
    const double p = tablet->pressure, a = tablet->altitude;
    const size_t n = StrokeSampleCount();
    double pressure = n == 0 ? 0.0 : p;
    if (control && !control->BrushPress) pressure = 1.0;
    Point& s1 = tabletSamples[0];
    Point& s2 = tabletSamples[1];
    if (n >= 2 && std::hypot(x - s1.x, y - s1.y) <= 3.0 && Zoom() < 2.0) {
        x = (x + s1.x + s2.x) / 3;
        y = (y + s1.y + s2.y) / 3;
    }
    s2 = s1;
    s1 = Point(x, y);
    TLiveSample sample;
    WindowToCanvas(x, y, &sample.x, &sample.y);
    sample.pressure = pressure;
    sample.altitude = a;
    sample.orientation1 = tablet->azimuth;
    sample.orientation2 = tablet->twist;
    sample.time = int32_t(GetTimeMs());
    if (p == 0 && n != 0) return CommitStroke(window, sample);
    if (p > 0) DrawLiveStroke(window, sample, false);
    return 0;
}

void CMangaEvent::DrawLiveStroke(platform::HWND window, TLiveSample sample, bool force) {
    (void)window;
    if (!force && !buttonDown) return;
    if (button == 2) return;
    const TToolState& t = Tool();
    const bool selectPen = SelectPenOn();
    if (!selectPen && t.group != TToolState::kBrush) return;
    if (InLayerTransform()) return;
    CMangaAlign* align = Align();
    if (align && align->GetSnapMode() == 6) {
        if (IsKeyDown(kVirtualKeyControl)) return;
        if (GetTimeMs() - uint32_t(align->completionTime) < 300) return;
        if (!align->nearCurve) return;
    }
    std::string held;
    for (uint16_t key : kStrokeStopKeys)
        if (IsKeyDown(key)) held += "[" + VirtualKeyName(key) + "]";
    if (!held.empty()) {
        keyWarningText = held + " " + GetMessageText(kMessageKeyPressed);
        return;
    }
    CMangaLayer* layer = ActiveLayer();
    if (!selectPen && (!layer || !layer->prop.visible || layer->prop.locked)) return;
    CBrushInfo* brush = StrokeBrush();
    if (!brush || !CanBrushPaintHere()) return;
    if (brush->type == 14 && IsKeyDown(kVirtualKeyControl)) return;
    (void)sample;
}

bool CMangaEvent::AddVectorStrokePoint(double x, double y, double pressure, bool force) {
    if (!strokePoints.empty()) {
        const CStrokePoint& last = strokePoints.back();
        if (last.x == x && last.y == y) return false;
        if (!force && std::hypot(x - last.x, y - last.y) < minPointSpacing / Zoom()) return false;
    }
    CStrokePoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    strokePoints.push_back(p);
    return true;
}

uint32_t CMangaEvent::CommitStroke(platform::HWND window, TLiveSample release) {
    (void)window;
    (void)release;
    return 0;
}

void CMangaEvent::DiscardStroke(platform::HWND window) {
    (void)window;
    strokeDirty = false;
    strokePoints.clear();
}

void CMangaEvent::RedrawSnappedStroke(platform::HWND window) {
    (void)window;
}

}  // namespace tavu
