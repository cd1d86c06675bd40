// The two texts the canvas shows while the user works: the pointer position with a one-line
// guidance for the current tool (BuildToolHint), and the measurements that replace the position
// while a tool, key mode or drag calls for them (layers under the pointer, drag size, distance and
// angle, colours, move offset). Every word comes from the message catalogue in the interface
// language; only punctuation, units and numbers are fixed. A document without layers still gets
// its texts: the rules that need a layer simply do not apply.
#include <cmath>
#include <string>
#include <vector>

#include "document/brush_info.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/color_model.h"
#include "image/safe_math.h"
#include "image/units.h"
#include "input/manga_event.h"
#include "support/key_down.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

// The id is one byte, so a message number above 255 would wrap round to a different text.
std::string T(uint8_t id) {
    return GetMessageText(id);
}

// The spaces inside the brackets are part of the shown text, as in "( 10, 20 )"; the tests compare
// them exactly.
std::string Pair(int32_t a, int32_t b) {
    return "( " + IntToString(a) + ", " + IntToString(b) + " )";
}

// Halves go up on both sides of zero: 2.5 gives 3, but -2.5 gives -2. Only the move offset uses
// this; positions and sizes are truncated toward zero instead.
int32_t Nearest(double v) {
    return TruncToInt32(std::floor(v + 0.5));
}

// The object kinds for which the vertex hints make sense. Sub-tools 3 and 4 test a narrower set
// themselves.
bool HasVertices(int8_t kind) {
    return kind == TMangaVectorProp::kPolygon || kind == TMangaVectorProp::kFrame ||
           kind == TMangaVectorProp::kStroke || kind == TMangaVectorProp::kLine;
}

}  // namespace

// The rules run from top to bottom and a later match overwrites an earlier one, so their order is
// their priority. Moving a rule changes which hint wins: a locked layer under a rotated view shows
// the rotation text. The position is written first, so the builders that replace it have to run
// after this one.
void CMangaEvent::BuildToolHint() {
    // A stroke with unsaved paint keeps the texts it started with.
    if (strokeDirty) return;
    // Truncation goes toward zero, so the pointer at (-0.7, 12.9) is shown as ( 0, 12 ).
    statusText = T(71) + " " + Pair(TruncToInt32(snappedPointerCanvas.x), TruncToInt32(snappedPointerCanvas.y));
    hintText.clear();

    const TToolState& t = Tool();
    CMangaLayer* layer = ActiveLayer();
    const CMangaAlign* align = Align();
    CMangaEngine* doc = Document();
    const bool isBrush = t.group == TToolState::kBrush && t.brushTool == 0;
    const bool isStamp = t.group == TToolState::kBrush && t.brushTool == 2;

    if (t.group == TToolState::kSelect && !t.IsSelectPen() && !t.IsSelectErase()) hintText = T(134);
    if (layer && layer->IsVector()) {
        // A vector layer without a current object gets no object hint, whatever the sub-tool.
        if (const CMangaVector* object = layer->objects.GetCurrent()) {
            const int8_t kind = object->prop.kind;
            const bool vertices = HasVertices(kind);
            if (t.IsObjectSubTool0() && vertices) hintText = T(152);
            if (t.IsObjectSubTool1() && vertices) hintText = T(153);
            if (t.IsObjectSubTool2() && vertices) hintText = T(154);
            if (t.IsObjectSubTool3() && (kind == TMangaVectorProp::kStroke || kind == TMangaVectorProp::kLine))
                hintText = T(155);
            if (t.IsObjectSubTool4() && kind == TMangaVectorProp::kStroke) hintText = T(156);
            if (t.IsObjectSubTool5()) hintText = T(158);
            if (t.IsMove()) hintText = T(149);
        }
    } else if (layer) {
        if (t.IsText()) hintText = T(141);
        // A brush size drag replaces the text tool's hint set just above. The text hint survives
        // the chain otherwise, because the text tool matches none of its branches.
        if (sizeDragActive)
            hintText = T(136);
        else if (t.IsMove())
            hintText = T(137);
        else if (isBrush)
            hintText = T(138);
        else if (isStamp && control && control->BrushStampMode == 0)
            hintText = T(139);
    }
    // Pressing Alt as well as Space and Ctrl turns the zoom-in hint into the zoom-out one; both
    // end with the same shared message.
    const bool zoomIn = keyState->IsSpaceCtrlHeld(), zoomOut = keyState->IsSpaceCtrlAltHeld();
    if (zoomIn || zoomOut) hintText = T(zoomIn ? 159 : 160) + T(161);
    if (t.group == TToolState::kObject && view && view->info && view->info->IsTransformed()) hintText = T(157);
    // The lock matters only to tools that edit the layer, so the others keep their own hint.
    if (layer && layer->prop.locked && t.EditsLayer()) hintText = T(140);
    if (align) {
        const int8_t mode = align->GetSnapMode();
        if (align->active && mode == 4) hintText = T(142);
        if (!align->active && !align->ellipse && mode == 6) hintText = T(145);
        // Once the curve has a point the hint is emptied on purpose, which also removes a lock
        // notice set earlier.
        if (align->active && mode == 6) hintText = align->curvePoints.empty() ? T(143) : std::string();
        if (align->active && mode == 1) hintText = T(144);
    }
    CBrushInfo* brush = StrokeBrush();
    if (isBrush && brush && brush->type == 4) hintText = T(brush->IsOpaque() ? 146 : 147);
    // The pixel is read at the raw pointer position, not the snapped one.
    if (t.IsFillBucket() && control && control->FillBucketProtect && doc &&
        IsColorBlack(doc->GetCompositePixel(TruncToInt32(pointerCanvas.x), TruncToInt32(pointerCanvas.y))))
        hintText = T(150);
    if (t.IsGradation() || t.IsRuler()) hintText = T(151);
    if (isBrush && brush && brush->type == 14 && brush->useBase) hintText = T(148);
    if (GetViewRotation() != 0) hintText = T(135);
    // This comes last because a running layer transform silences all the rules above.
    if (InLayerTransform()) hintText.clear();
}

// Outside key mode 11 the status text is left alone. The list keeps the order PickLayersAt
// returns, and its first entry carries the star.
void CMangaEvent::BuildLayerPickText() {
    if (keyMode != 11) return;
    CMangaEngine* doc = Document();
    std::vector<int32_t> found;
    if (doc) doc->PickLayersAt(TruncToInt32(pointerCanvas.x), TruncToInt32(pointerCanvas.y), &found);
    // A missing document also ends here with an empty list, so the loop below can use doc without
    // a test.
    if (found.empty()) {
        statusText = T(133) + " [ ]";
        return;
    }
    statusText = T(133) + " ";
    for (size_t i = 0; i < found.size(); ++i) {
        const CMangaLayer* layer = doc->GetLayerAt(found[i]);
        statusText += std::string("[") + (i == 0 ? " * " : "") + (layer ? layer->prop.name : std::string()) + "] ";
    }
}

// The fill tools read the fill switches and the selection tools the selection ones. With either
// constraint on, the drag's end points are no longer the corners of the result, so just the size
// is shown.
void CMangaEvent::BuildDragSizeText() {
    const TToolState& t = Tool();
    const bool fill = t.group == TToolState::kFill, select = t.group == TToolState::kSelect;
    const bool aspect = control && ((fill && control->FillAspect) || (select && control->SelectAspect));
    const bool centre = control && ((fill && control->FillCenter) || (select && control->SelectCenter));
    // The difference is taken before truncation: 10.6 to 20.4 gives 9.8 and shows 9, although the
    // printed ends 10 and 20 are 10 apart.
    double dx = snappedPointerCanvas.x - snappedPressCanvas.x;
    double dy = snappedPointerCanvas.y - snappedPressCanvas.y;
    if (aspect || centre) {
        // The square comes before the doubling: a drag of (30, -80) becomes 80 by 80, and 160 by
        // 160 when it grows from the centre.
        if (aspect) ConstrainSquare(&dx, &dy);
        if (centre) {
            dx *= 2;
            dy *= 2;
        }
        statusText = T(74) + " " + Pair(std::abs(TruncToInt32(dx)), std::abs(TruncToInt32(dy)));
        return;
    }
    statusText = T(73) + " " + Pair(TruncToInt32(snappedPressCanvas.x), TruncToInt32(snappedPressCanvas.y)) + " - " +
                 Pair(TruncToInt32(snappedPointerCanvas.x), TruncToInt32(snappedPointerCanvas.y)) + "  " + T(74) +
                 " " + Pair(std::abs(TruncToInt32(dx)), std::abs(TruncToInt32(dy)));
}

// The end points are cut to whole pixels first, so distance, angle and printed range all describe
// the same two pixels.
void CMangaEvent::BuildMeasureText() {
    const int32_t x0 = TruncToInt32(snappedPressCanvas.x), y0 = TruncToInt32(snappedPressCanvas.y);
    int32_t x1 = TruncToInt32(snappedPointerCanvas.x), y1 = TruncToInt32(snappedPointerCanvas.y);
    ConstrainAxis(x0, y0, &x1, &y1);
    const double d = std::hypot(double(x0) - x1, double(y0) - y1);
    CMangaEngine* doc = Document();
    double cm = PixelToCm(d, doc ? doc->GetDpi() : 0);
    // Hundredths are cut, not rounded: 40 pixels at 600 dpi are 0.169 cm and show as 0.16.
    cm = std::trunc(cm * 100) * 0.01;
    // Two equal points leave the angle at 0.
    double a = 0;
    if (x1 != x0)
        a = std::atan2(double(y1 - y0), double(x1 - x0));
    else if (y1 != y0)
        a = y1 > y0 ? 1.5707963267948966 : -1.5707963267948966;
    // Canvas y grows downward, so the sign is turned to count angles counterclockwise, and
    // negative ones move up by a full turn. A line straight down goes from 90 to -90 and ends as
    // 270 degrees.
    a = -a;
    if (a < 0) a += 2 * 3.14159265358979323846;
    const double degrees = a * 0.15915494309189535 * 360;
    statusText = T(126) + " ( " + IntToString(TruncToInt32(d)) + " pixel / " + RealToShortString(cm, 2) + " cm )" +
                 "  " + T(127) + " ( " + RealToShortString(degrees, 2) + " " + T(128) + " )" + " " + T(125) + " " +
                 Pair(x0, y0) + " - " + Pair(x1, y1);
}

// The combined colour is shown for any document; the layer's own value follows only for a raster
// layer.
void CMangaEvent::BuildColorInfoText() {
    CMangaEngine* doc = Document();
    if (!doc) return;
    const int32_t x = TruncToInt32(pointerCanvas.x), y = TruncToInt32(pointerCanvas.y);
    const uint32_t c = doc->GetCombinedColorAt(x, y);
    auto rgb = [](uint32_t v) {
        return IntToString((v >> 16) & 255) + ", " + IntToString((v >> 8) & 255) + ", " + IntToString(v & 255);
    };
    statusText = T(129) + " ( " + rgb(c) + " )   ";
    const CMangaLayer* layer = ActiveLayer();
    if (!layer || layer->IsVector()) return;
    // The layer's grid has its own origin, so the canvas position is reduced by the layer offset
    // before any pixel is read.
    const int32_t lx = x - layer->prop.ofsx, ly = y - layer->prop.ofsy;
    if (layer->kind == CMangaLayer::kKind32) {
        // Outside the grid the pixel counts as 0, so all four numbers are 0 there.
        const uint32_t p = layer->tiles32.IsInside(lx, ly) ? layer->tiles32.GetPixel(lx, ly) : 0;
        statusText += T(130) + " ( " + rgb(p) + " / " + IntToString(p >> 24) + " )";
    } else if (layer->kind == CMangaLayer::kKind8) {
        const int32_t v = layer->tiles8.IsInside(lx, ly) ? layer->tiles8.GetPixel(lx, ly) : 0;
        // Integer division cuts the percentage: 128 gives 50, 1 gives 0 and 255 gives 100.
        statusText += T(131) + " ( " + IntToString(v) + " / " + IntToString(v * 100 / 255) + "% )";
    } else {
        const bool set = layer->tiles1.IsInside(lx, ly) && layer->tiles1.GetPixel(lx, ly);
        statusText += T(132) + (set ? " ( 1 )" : " ( 0 )");
    }
}

// The sources are asked in a fixed order and the last active one supplies the numbers. With none
// active the earlier status text stays.
void CMangaEvent::BuildMoveOffsetText() {
    bool found = false;
    int32_t dx = 0, dy = 0;
    if (selectionDrag) {
        dx = Nearest(pointerCanvas.x - pressCanvas.x);
        dy = Nearest(pointerCanvas.y - pressCanvas.y);
        found = true;
    }
    if (InLayerTransform()) {
        dx = Nearest(view->GetTransformOffsetX());
        dy = Nearest(view->GetTransformOffsetY());
        found = true;
    }
    const CMangaLayer* layer = ActiveLayer();
    if (layer && (layerMoveActive || anchor.objectGrab)) {
        // Shift is read at this moment, so the text follows the key during the drag.
        const bool shift = IsKeyDown(kVirtualKeyShift);
        dx = Nearest(layer->GetMoveOffsetX(shift));
        dy = Nearest(layer->GetMoveOffsetY(shift));
        found = true;
    }
    if (layer && !layer->IsVector() && pixelMoveActive && view) {
        dx = Nearest(view->GetMoveDeltaX());
        dy = Nearest(view->GetMoveDeltaY());
        found = true;
    }
    if (found) statusText = T(124) + " " + Pair(dx, dy);
}

}  // namespace tavu
