// The live brush stroke: pointer and pen samples become samples of the paint state's stroke, and
// every kept sample paints one more segment straight into the active layer (or the selection's
// mask), whose changed rectangle is redrawn at once. The document's shadow copy keeps the content
// from before the stroke until the commit.
#include <algorithm>
#include <cmath>

#include "brush/manga_brush.h"
#include "document/brush_info.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/round_dab.h"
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

// The dot tool differs downstream in three places: ChooseBrushKind gives it its own pen and erase
// kinds, PrepareStrokeSampling changes its sampling limits, and DrawLiveStroke forces its samples
// into the stroke.
bool IsDotTool(const TToolState& t) {
    return t.group == TToolState::kBrush && t.brushTool == 1;
}

}  // namespace

void CMangaEvent::SetBrushSize(CBrushInfo* brush, double size) {
    if (brush) brush->SetSize(size);
}

// The offset is kept in the current stroke brush. Without a brush the call does nothing, and both
// getters report 0.
void CMangaEvent::SetStampOffset(int32_t dx, int32_t dy) {
    if (CBrushInfo* b = StrokeBrush()) {
        b->textureOffsetX = dx;
        b->textureOffsetY = dy;
    }
}

int32_t CMangaEvent::StampOffsetX() const {
    const CBrushInfo* b = StrokeBrush();
    return b ? b->textureOffsetX : 0;
}

int32_t CMangaEvent::StampOffsetY() const {
    const CBrushInfo* b = StrokeBrush();
    return b ? b->textureOffsetY : 0;
}

size_t CMangaEvent::StrokeSampleCount() const {
    return control ? control->stroke.points.size() : 0;
}

// DrawLiveStroke and FinishStrokeEnd both build the settings here, so the held-back tail of a
// stroke is drawn by the same rules as its live part. The width is the one at full pressure;
// DrawVectorStrokeDab applies the sample's own pressure to it later.
TBrushDrawInfo CMangaEvent::LiveDrawInfo() const {
    TBrushDrawInfo info;
    const CBrushInfo* brush = StrokeBrush();
    const TToolState& t = Tool();
    const bool selectPen = SelectPenOn();
    info.width = brush ? brush->WidthAtPressure(1.0) : 1.0;
    info.color = control ? control->GetForeColor() : 0xff000000u;
    if (selectPen) {
        const CMangaSystem* s = Settings();
        // White takes area out of the selection mask and black adds to it. Z held alone forces
        // white in either mode; it does not turn mode 1 back into adding.
        info.color = (s && s->selectPenMode == 1) || keyState->IsOnlyZHeld() ? 0xffffffffu : 0xff000000u;
    }
    info.color2 = control ? control->GetBackColor() : 0xffffffffu;
    info.antiAlias = control ? (selectPen ? control->SelectPenAA : control->BrushAA) : 1;
    if (control) {
        // The eraser has its own dither setting and the stamp tool derives it from BrushStamp. The
        // remaining tools share BrushDither, as does the selection pen outside the brush group.
        if (t.group == TToolState::kBrush && t.brushTool == 3)
            info.dither = control->EraseDither;
        else if (t.group == TToolState::kBrush && t.brushTool == 2)
            info.dither = control->BrushStamp == 2;
        else
            info.dither = control->BrushDither;
    }
    return info;
}

void CMangaEvent::StrokeStep(platform::HWND window, uint8_t strokeButton, double x, double y, bool allowWithPen) {
    if (strokeButton > 1) return;
    // While a pen is active its packets feed the stroke through TabletStrokeStep, so mouse moves
    // are dropped here to avoid sampling the same movement twice. Buffered strokes are the reverse
    // case: TabletStrokeStep refuses them, and they must pass here.
    if (!NeedsBufferedStroke() && IsTabletPenActive() && !allowWithPen) return;
    TStrokePoint sample;
    sample.pressure = 1.0;
    if (tablet && tablet->open && tablet->penActive) {
        sample.pressure = tablet->pressure;
        sample.altitude = tablet->altitude;
        if (control && !control->BrushPress) sample.pressure = 1.0;
    }
    // A negative altitude marks the sample as erasing, which ChooseBrushKind reads from the first
    // sample. It has to be set after the tablet's altitude is copied, or the pen would overwrite
    // it.
    if (strokeButton == 1) sample.altitude = -1.0;
    if (tablet) {
        sample.azimuth = tablet->azimuth;
        sample.twist = tablet->twist;
    }
    WindowToCanvas(x, y, &sample.pos.x, &sample.pos.y);
    sample.time = GetTimeMs();
    DrawLiveStroke(window, sample, false);
}

// handled is written only when a tablet is open, so the caller has to give it a value beforehand.
// The return value is the event flags of the stroke step, not whether the packet was taken.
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
    // The first sample of a stroke gets pressure 0 whatever the pen reports, so the stroke starts
    // thin. With BrushPress off, the next line makes it 1.0 like the others.
    double pressure = n == 0 ? 0.0 : p;
    if (control && !control->BrushPress) pressure = 1.0;
    Point& s1 = tabletSamples[0];
    Point& s2 = tabletSamples[1];
    // Small movements are averaged with the two previous positions to calm a jittering pen; longer
    // ones pass unchanged. With s1 at x 10 and s2 at x 8, a pen at x 12 is 2 pixels away and comes
    // out as (12 + 10 + 8) / 3 = 10.
    if (n >= 2 && std::hypot(x - s1.x, y - s1.y) <= 3.0 && Zoom() < 2.0) {
        x = (x + s1.x + s2.x) / 3;
        y = (y + s1.y + s2.y) / 3;
    }
    // The stored positions are the averaged ones, so later samples build on smoothed values. s2
    // must take the old s1 before s1 is replaced.
    s2 = s1;
    s1 = Point(x, y);
    TStrokePoint sample;
    WindowToCanvas(x, y, &sample.pos.x, &sample.pos.y);
    sample.pressure = pressure;
    sample.altitude = a;
    sample.azimuth = tablet->azimuth;
    sample.twist = tablet->twist;
    sample.time = GetTimeMs();
    // The test uses the raw p, because pressure is 0 on a first sample and 1.0 with BrushPress
    // off. Zero pressure ends the stroke only if samples exist; otherwise the pen is hovering and
    // nothing happens.
    if (p == 0 && n != 0) {
        // The pen left the surface: the release sample is in window pixels, as the mouse's is.
        sample.pos = Point(x, y);
        return CommitStroke(window, sample);
    }
    if (p > 0) DrawLiveStroke(window, sample, false);
    return 0;
}

// DrawLiveStroke calls this for the first sample only, so pressing or releasing Z later does not
// change the kind in mid-stroke. Later assignments override earlier ones, which makes the order of
// the cases matter.
bool CMangaEvent::ChooseBrushKind(const TStrokePoint& sample) {
    // Only the texture stamp sets these parameters, so they are cleared first; otherwise textures
    // from an earlier stroke would stay attached to the next kind.
    brush->SetKindParams(nullptr, nullptr, nullptr);
    const TToolState& t = Tool();
    const CBrushInfo* info = StrokeBrush();
    const bool dot = IsDotTool(t);
    bool chosen = false;
    if ((t.group == TToolState::kBrush && t.brushTool == 3) || sample.altitude < 0.0) {
        brush->SetKind(dot ? CMangaBrush::kKindDotErase : CMangaBrush::kKindErase);
        chosen = true;
    } else {
        if ((t.group == TToolState::kBrush && t.brushTool == 0) || t.IsCommand(0)) {
            brush->SetKind(uint8_t(info ? info->type : 0));
            chosen = true;
        }
        if (t.group == TToolState::kBrush && t.brushTool == 2 && control) {
            if (control->BrushStampMode == 1) {
                brush->SetKind(CMangaBrush::kKindTexture);
                brush->SetKindParams(control->stampTexture32, control->stampTexture8, control->stampTexture1);
            } else {
                brush->SetKind(CMangaBrush::kKindCopy);
            }
            chosen = true;
        }
        if (dot) {
            brush->SetKind(CMangaBrush::kKindDotPen);
            if (control && StrokeBrush()) StrokeBrush()->dotSize = control->BrushDot;
            chosen = true;
        }
        if (keyState->IsOnlyZHeld()) brush->SetKind(dot ? CMangaBrush::kKindDotErase : CMangaBrush::kKindErase);
    }
    // The selection pen takes the brush's own type even if an erase kind was set above. Whether it
    // adds or removes is decided by the colour from LiveDrawInfo.
    if (SelectPenOn() && info) {
        brush->SetKind(uint8_t(info->type));
        chosen = true;
    }
    return chosen;
}

// Called before a live sample is added, so changed settings act on the stroke in progress. Any
// snap mode turns off both averaging and live smoothing, leaving the positions where SnapSample
// put them. FinishStrokeEnd later reads correction and smoothLive as they were left here.
void CMangaEvent::PrepareStrokeSampling() {
    if (!control) return;
    CStroke& stroke = control->stroke;
    const CMangaAlign* align = Align();
    const bool snapping = align && align->GetSnapMode() != 0;
    const bool dot = IsDotTool(Tool());
    stroke.correction = snapping ? 0 : control->BrushBuffer;
    stroke.keepDuplicates = !dot;
    stroke.minInterval = dot ? 0 : 25;
    stroke.minDistance = 1.0;
    stroke.curve = control->BrushBezier != 0;
    stroke.smoothLive = !snapping;
}

// Mouse and pen samples both arrive here in canvas pixels. All refusals come before the
// first-sample setup, so a refused press leaves the stroke untouched. After that the sample is
// made relative to the layer, snapped, offered to the stroke and painted if kept.
void CMangaEvent::DrawLiveStroke(platform::HWND window, TStrokePoint sample, bool force) {
    if (!force && !buttonDown) return;
    if (button == 2 || !control || !view || !view->info) return;
    const TToolState& t = Tool();
    const bool selectPen = SelectPenOn();
    if (!selectPen && t.group != TToolState::kBrush) return;
    if (InLayerTransform()) return;
    CMangaAlign* align = Align();
    const int8_t snapMode = align ? align->GetSnapMode() : 0;
    if (snapMode == 6) {
        if (IsKeyDown(kVirtualKeyControl)) return;
        // In mode 6 nothing is painted for 300 ms after completionTime: with completion at 1000,
        // samples up to 1299 are dropped. After that the pointer must also be near the curve.
        if (GetTimeMs() - uint32_t(align->completionTime) < 300) return;
        if (!align->nearCurve) return;
    }
    std::string held;
    // The loop runs to its end before returning, so the warning names all the stop keys held and
    // not just the first.
    for (uint16_t key : kStrokeStopKeys)
        if (IsKeyDown(key)) held += "[" + VirtualKeyName(key) + "]";
    if (!held.empty()) {
        keyWarningText = held + " " + GetMessageText(kMessageKeyPressed);
        return;
    }
    CMangaEngine* doc = Document();
    CMangaLayer* layer = ActiveLayer();
    if (!doc || (!selectPen && !layer)) return;
    // The selection pen paints the mask and not the layer, so a hidden or locked layer does not
    // stop it.
    if (!selectPen && (!layer->prop.visible || layer->prop.locked)) return;
    CBrushInfo* info = StrokeBrush();
    if (!info || !CanBrushPaintHere()) return;
    if (info->type == CBrushInfo::kProgram && info->useBase && IsKeyDown(kVirtualKeyControl)) return;
    if (selectPen && !ActiveSelect()) return;

    CBrushStroke& stroke = control->stroke;
    const bool first = stroke.points.empty();
    if (first) {
        strokeDirty = true;
        strokeFlag2 = false;
        strokePoints.clear();
        // workGridsInUse still describes the previous stroke here, so it must be read before it is
        // reset. Holding Ctrl keeps that stroke's work masks for this one to build on. The flag is
        // then set again only for an opaque edge brush with Ctrl held.
        if (workGridsInUse && !IsKeyDown(kVirtualKeyControl)) {
            doc->workMaskA.DeleteTiles();
            doc->workMaskB.DeleteTiles();
        }
        workGridsInUse = false;
        if (info->type == CBrushInfo::kEdge && info->IsOpaque() && IsKeyDown(kVirtualKeyControl))
            workGridsInUse = true;
        brush->MarkStrokeTime();
        brush->newStroke = 1;
        // FinishStrokeEnd draws from this index, so 0 lets it draw the whole stroke if no segment
        // was painted live.
        brush->lastSegmentEnd = 0;
        brush->strokeRect.Clear();
    }
    // Taken in canvas pixels, before the layer offset and the snap are applied.
    lastStrokeEnd = sample.pos;
    const int32_t ofsx = selectPen ? 0 : layer->prop.ofsx;
    const int32_t ofsy = selectPen ? 0 : layer->prop.ofsy;
    // The stroke is stored in layer pixels. With an offset of 10, canvas x 50 is stored as 40. The
    // offset is added back wherever a position is snapped, converted to the window or redrawn.
    sample.pos.x -= ofsx;
    sample.pos.y -= ofsy;

    // In modes 1 to 3 the stroke is redrawn once, when the pointer is first 20 or more window
    // pixels from the start; strokeFlag2 prevents a repeat. The distance is measured on screen, so
    // at zoom 2 ten canvas pixels are enough.
    if (stroke.points.size() > 2 && !strokeFlag2 && snapMode >= 1 && snapMode <= 3) {
        double ax, ay, bx, by;
        const TStrokePoint& s0 = stroke.points.front();
        CanvasToWindowPoint(s0.pos.x + ofsx, s0.pos.y + ofsy, &ax, &ay);
        CanvasToWindowPoint(sample.pos.x + ofsx, sample.pos.y + ofsy, &bx, &by);
        if (std::hypot(bx - ax, by - ay) >= 20.0) {
            RedrawSnappedStroke(window);
            strokeFlag2 = true;
        }
    }
    PrepareStrokeSampling();
    if (snapMode != 0) {
        double x = sample.pos.x + ofsx, y = sample.pos.y + ofsy;
        SnapSample(&x, &y);
        sample.pos = Point(x - ofsx, y - ofsy);
    }
    double wx, wy;
    CanvasToWindowPoint(sample.pos.x + ofsx, sample.pos.y + ofsy, &wx, &wy);
    const TBrushDrawInfo drawInfo = LiveDrawInfo();
    if (first) ChooseBrushKind(sample);
    if (align) {
        brush->baseX = align->scriptAnchors[0];
        brush->baseY = align->scriptAnchors[1];
    }
    brush->SetCanvasInfo(doc->width, doc->height, doc->GetDpi(), GetViewRotation());
    const bool dot = IsDotTool(Tool());
    // Saved before AddPoint, which may reject the sample. FinishStrokeEnd needs the last position
    // offered, not the last one kept.
    strokeEnd = sample;
    if (!stroke.AddPoint(sample, Zoom(), force || dot, dot)) return;

    // A vector layer gets no pixels during the stroke. Its points are collected in strokePoints,
    // and an accepted point draws only a preview dab on the screen picture.
    if (layer && layer->IsVector() && !selectPen) {
        if (AddVectorStrokePoint(sample.pos.x, sample.pos.y, sample.pressure, false))
            DrawVectorStrokeDab(window, wx, wy, drawInfo.width, sample.pressure);
        return;
    }
    PaintStrokeSegment(window, layer, drawInfo);
}

// Needs a document, plus an active selection when selectPen is set or a layer when it is not. The
// callers check this; nothing is checked here for them.
void CMangaEvent::SetStrokeTarget(CMangaLayer* layer, bool selectPen) {
    CMangaEngine* doc = Document();
    CMangaSelect* select = ActiveSelect();
    // A selection without tiles is passed as no mask at all, rather than as an empty one.
    CImageTile8* mask = select && select->mask.HasTiles() ? &select->mask : nullptr;
    if (selectPen) {
        // The mask lies in canvas pixels, so an offset left by an earlier layer stroke must be
        // cleared. The same goes for alpha protection.
        brush->SetLayerOffset(0, 0);
        brush->SetProtectAlpha(0);
        brush->SetTarget8(&select->mask, &doc->selectCopy, &doc->workMaskA, &doc->workMaskB, nullptr,
                          &doc->strokeBuffer8);
        return;
    }
    brush->SetLayerOffset(layer->prop.ofsx, layer->prop.ofsy);
    brush->SetProtectAlpha(layer->prop.protectAlpha ? 1 : 0);
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            brush->SetTarget32(&layer->tiles32, &doc->ActiveCopy32(), &doc->workMaskA, &doc->workMaskB,
                               &doc->workColor, mask, &doc->strokeBuffer32);
            break;
        case CMangaLayer::kKind8:
            brush->SetTarget8(&layer->tiles8, &doc->ActiveCopy8(), &doc->workMaskA, &doc->workMaskB, mask,
                              &doc->strokeBuffer8);
            break;
        case CMangaLayer::kKind1:
            brush->SetTarget1(&layer->tiles1, &doc->ActiveCopy1(), &doc->workMaskA, &doc->workMaskB, mask);
            break;
        default:
            // Other layer kinds have no pixels to paint. Clearing keeps the brush from going on
            // with the target of an earlier stroke.
            brush->ClearTarget();
            break;
    }
}

void CMangaEvent::PaintStrokeSegment(platform::HWND window, CMangaLayer* layer, const TBrushDrawInfo& info) {
    SetStrokeTarget(layer, SelectPenOn());
    NRECT r;
    if (!brush->DrawLatestSegment(control->stroke, r, info, true)) return;
    ShowStrokeRect(window, layer, r);
}

// r arrives in layer pixels and is passed by value, so it can be widened here freely. Mipmaps and
// halftone are brought up to date before the redraw, which would otherwise show their old content.
void CMangaEvent::ShowStrokeRect(platform::HWND window, CMangaLayer* layer, NRECT r) {
    const bool selectPen = SelectPenOn();
    if (r.width >= 256 || r.height >= 256) strokeStarted = true;
    const CMangaSystem* settings = Settings();
    const bool bitmap = settings && settings->newView;
    const bool halftone = !selectPen && layer->kind == CMangaLayer::kKind8 && layer->prop.halftoneType != 0;
    if (Zoom() < 1.0) {
        if (selectPen) {
            ActiveSelect()->UpdateRect(r.x, r.y, r.width, r.height);
        } else {
            // The alignment is done on a copy, so that r keeps its tight size for the newView
            // redraw.
            NRECT live = r;
            live.AlignToGrid(128);
            layer->UpdateMipmapRect(live.x, live.y, live.width, live.height);
        }
        if (!bitmap) {
            r.Inflate(64, 64);
            r.AlignToGrid(128);
        }
    }
    // This covers the cases the zoom branch left unaligned: newView at any zoom, or zoom 1 and
    // above. In the old view below zoom 1, r is already on the grid.
    if (halftone && (bitmap || Zoom() >= 1.0)) r.AlignToGrid(128);
    if (r.width <= 0 || r.height <= 0) return;
    if (halftone) layer->UpdateHalftoneRect(r.x, r.y, r.width, r.height);
    const int32_t ofsx = selectPen ? 0 : layer->prop.ofsx, ofsy = selectPen ? 0 : layer->prop.ofsy;
    CMangaView::RedrawCanvasRect(view, window, r.x + ofsx, r.y + ofsy, r.width, r.height);
}

void CMangaEvent::FinishStrokeEnd(platform::HWND window) {
    // While the pointer moves, the renderer stays two samples behind it (three with curves: each
    // segment waits for the neighbours its curve and the live smoothing need), the averaging window
    // lags further, and thinning may drop the last positions. A stroke lifted after a pause would
    // end that far short of where the pointer stopped. The last position offered is taken into the
    // stroke until the average has caught up with it, and the segments still held back are drawn,
    // the last one ending on that position unsmoothed.
    if (!control || control->stroke.points.empty()) return;
    CBrushStroke& stroke = control->stroke;
    const bool selectPen = SelectPenOn();
    CMangaLayer* layer = ActiveLayer();
    if (!selectPen && !layer) return;
    if (selectPen && !ActiveSelect()) return;
    // At most correction + 1 copies of the end are added, five for a correction of 4, and the loop
    // stops early once the last stored point is exactly the end.
    for (int32_t k = 0; k <= std::max(stroke.correction, 0); ++k) {
        const TStrokePoint& last = stroke.points.back();
        if (last.pos.x == strokeEnd.pos.x && last.pos.y == strokeEnd.pos.y) break;
        TStrokePoint p = strokeEnd;
        stroke.AddPoint(p, Zoom(), true, false);
    }
    if (layer && layer->IsVector() && !selectPen) {
        // Forced, so the end point is collected even if it is closer than the minimum spacing. An
        // exact repeat is still refused.
        AddVectorStrokePoint(strokeEnd.pos.x, strokeEnd.pos.y, strokeEnd.pressure, true);
        return;
    }
    const int32_t n = stroke.Count();
    // With 10 samples and lastSegmentEnd 7, segments 7-8 and 8-9 are drawn, and only sample 8 is
    // smoothed. A single sample gives n - 1 = 0 and returns below, as it has no segment.
    const int32_t from = std::clamp(brush->lastSegmentEnd, 0, n - 1);
    if (from >= n - 1) return;
    const TBrushDrawInfo info = LiveDrawInfo();
    SetStrokeTarget(layer, selectPen);
    for (int32_t a = from; a < n - 1; ++a) {
        // As live: the far end of a segment is smoothed just before it is drawn, unless it ends
        // the stroke.
        if (stroke.smoothLive && a + 1 < n - 1) stroke.SmoothPointAt(a + 1);
        NRECT r;
        if (brush->DrawSegment(stroke, r, info, a, a + 1)) ShowStrokeRect(window, layer, r);
    }
}

void CMangaEvent::DrawVectorStrokeDab(platform::HWND window, double wx, double wy, double width, double pressure) {
    CImageView* target = view ? view->PresentedPicture() : nullptr;
    const CBrushInfo* info = StrokeBrush();
    if (!target || !info) return;
    // The 3 pixel minimum applies before pressure, so a light touch can still give a thinner dab.
    double w = std::max(width * Zoom(), 3.0);
    w = info->WidthAt(w, pressure);
    const uint32_t colour = control ? control->GetForeColor() : 0xff000000u;
    const int32_t opacity = TruncToInt32(info->alpha * 255);
    TDabParam dab;
    dab.color = colour;
    // Clamped before the narrowing: an alpha of 1.01 gives 257, which would wrap to an opacity of
    // 1.
    dab.opacity = uint8_t(std::clamp(opacity, 0, 255));
    target->DrawRoundDab(wx, wy, w * 0.5, &dab);
    // The copied box is about twice as wide as the dab, leaving room for soft edges and
    // truncation. With w = 6 at wx = 50 it covers 43 to 57, while the dab covers 47 to 53.
    const int32_t s = TruncToInt32(2 * w + 2);
    const int32_t x = TruncToInt32(wx - w - 1), y = TruncToInt32(wy - w - 1);
    target->DrawRectToWindow(window, x, y, x, y, s, s);
}

// Returns whether the point was taken, which tells DrawLiveStroke to draw its dab. The spacing is
// in window pixels, so a spacing of 3.5 becomes 1.75 layer pixels at zoom 2, and zooming in
// collects finer detail.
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

}  // namespace tavu
