// The end of a freehand stroke: the tablet tail, the snapped or corrected repaint, one undo step
// from the shadow copy ("Brush (" + layer name + ")", or the selection pen's), the shadow copy
// brought up to date, and on a vector layer the stroke object. A stroke that cannot be committed
// is taken back from the shadow copy, never left painted without an undo step.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "brush/manga_brush.h"
#include "brush/stroke_analyzer.h"
#include "document/brush_info.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/release_empty_tiles.h"
#include "document/tool_state.h"
#include "image/noise_image.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"
#include "image/time_ms.h"
#include "input/manga_event.h"
#include "input/stroke_points.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// Copies a rectangle of one grid into another of the same depth.
void CopyRect32(CImageTile32* dst, CImageTile32* src, const NRECT& r) {
    // Source and target use the same coordinates, so a rectangle in the layer's own coordinates
    // fits both the layer and its shadow copy.
    TBltInfo32 copy;
    copy.mode = 0;
    BltTileRect32ToTile32(dst, copy, r.x, r.y, src, r.x, r.y, r.width, r.height);
}
void CopyRect8(CImageTile8* dst, CImageTile8* src, const NRECT& r) {
    TBltInfo8 copy;
    copy.mode = 0;
    BltTileRect8ToTile8(dst, copy, r.x, r.y, src, r.x, r.y, r.width, r.height);
}
void CopyRect1(CImageTile1* dst, CImageTile1* src, const NRECT& r) {
    // The one-bit blit takes the same settings type as the 8-bit one.
    TBltInfo8 copy;
    copy.mode = 0;
    BltTileRect1ToTile1(dst, copy, r.x, r.y, src, r.x, r.y, r.width, r.height);
}

// The shadow copy back into the layer (or the mask) inside the rectangle.
void RestoreFromCopy(CMangaEngine* doc, CMangaLayer* layer, CMangaSelect* select, bool selectPen, const NRECT& r) {
    // The selection pen paints in the mask and has its own shadow copy, so the layer's kind plays
    // no part. Without a selection there is nothing to restore.
    if (selectPen) {
        if (!select) return;
        CopyRect8(&select->mask, &doc->selectCopy, r);
        ReleaseEmptyTiles8InRect(&select->mask, r.x, r.y, r.width, r.height);
        return;
    }
    // The tiles the stroke made where there were none are empty again: they go, so that a stroke
    // dropped (memory ran out on the way) leaves the memory as it found it.
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            CopyRect32(&layer->tiles32, &doc->ActiveCopy32(), r);
            ReleaseEmptyTiles32InRect(&layer->tiles32, r.x, r.y, r.width, r.height);
            break;
        case CMangaLayer::kKind8:
            CopyRect8(&layer->tiles8, &doc->ActiveCopy8(), r);
            ReleaseEmptyTiles8InRect(&layer->tiles8, r.x, r.y, r.width, r.height);
            break;
        case CMangaLayer::kKind1:
            CopyRect1(&layer->tiles1, &doc->ActiveCopy1(), r);
            ReleaseEmptyTiles1InRect(&layer->tiles1, r.x, r.y, r.width, r.height);
            break;
        // A vector layer has no pixels to bring back, so it passes through unchanged.
        default:
            break;
    }
}

// The layer (or the mask) into its shadow copy inside the rectangle, with the empty tiles of
// both freed.
void UpdateCopy(CMangaEngine* doc, CMangaLayer* layer, CMangaSelect* select, bool selectPen, const NRECT& r) {
    // This must follow PushStrokeUndo, which reads the pixels from before the stroke out of the
    // same copy. Afterwards copy and target agree, which the undo step of the next stroke depends
    // on.
    if (selectPen) {
        if (!select) return;
        CopyRect8(&doc->selectCopy, &select->mask, r);
        ReleaseEmptyTiles8InRect(&select->mask, r.x, r.y, r.width, r.height);
        ReleaseEmptyTiles8InRect(&doc->selectCopy, r.x, r.y, r.width, r.height);
        return;
    }
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            CopyRect32(&doc->ActiveCopy32(), &layer->tiles32, r);
            ReleaseEmptyTiles32InRect(&layer->tiles32, r.x, r.y, r.width, r.height);
            ReleaseEmptyTiles32InRect(&doc->ActiveCopy32(), r.x, r.y, r.width, r.height);
            break;
        case CMangaLayer::kKind8:
            CopyRect8(&doc->ActiveCopy8(), &layer->tiles8, r);
            ReleaseEmptyTiles8InRect(&layer->tiles8, r.x, r.y, r.width, r.height);
            ReleaseEmptyTiles8InRect(&doc->ActiveCopy8(), r.x, r.y, r.width, r.height);
            break;
        case CMangaLayer::kKind1:
            CopyRect1(&doc->ActiveCopy1(), &layer->tiles1, r);
            ReleaseEmptyTiles1InRect(&layer->tiles1, r.x, r.y, r.width, r.height);
            ReleaseEmptyTiles1InRect(&doc->ActiveCopy1(), r.x, r.y, r.width, r.height);
            break;
        default:
            break;
    }
}

// The undo step of the rectangle, from the shadow copy.
bool PushStrokeUndo(CMangaUndo* undo, CMangaEngine* doc, CMangaLayer* layer, bool selectPen, const NRECT& r,
                    const std::string& caption) {
    // The result is false when there is no undo list or the layer's kind has no pixels. The step
    // holds the old pixels of the rectangle, so the shadow copy must not have been updated yet.
    if (!undo) return false;
    if (selectPen) return undo->PushSelection(&doc->selectCopy, r, doc->GetActiveSelectIndex(), 2, caption);
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            return undo->PushTiles32(&doc->ActiveCopy32(), r, doc->GetActiveLayerIndex(), caption);
        case CMangaLayer::kKind8:
            return undo->PushTiles8(&doc->ActiveCopy8(), r, doc->GetActiveLayerIndex(), caption);
        case CMangaLayer::kKind1:
            return undo->PushTiles1(&doc->ActiveCopy1(), r, doc->GetActiveLayerIndex(), caption);
        default:
            return false;
    }
}

}  // namespace

// Commits in a fixed order: finish the stroke's end, repaint it on the guide if its direction was
// still open, store the undo step, update the shadow copy, then clear the stroke. The result tells
// the caller which panels to refresh. The early returns give 0 and leave the samples and
// strokeDirty as they are; DiscardStroke is the method that takes such a stroke back.
uint32_t CMangaEvent::CommitStroke(platform::HWND window, TStrokePoint release) {
    const TToolState& t = Tool();
    const bool selectPen = SelectPenOn();
    // The selection pen is accepted in any tool group; all other strokes need the brush group.
    if (!selectPen && t.group != TToolState::kBrush) return 0;
    if (!strokeDirty || !control || !view || !view->info) return 0;
    if (!CanBrushPaintHere()) return 0;
    CMangaEngine* doc = Document();
    CMangaLayer* layer = ActiveLayer();
    CMangaSelect* select = ActiveSelect();
    if (!doc || (selectPen ? !select : !layer)) return 0;
    // A hidden or locked layer blocks painting on it, but not the selection pen, which changes the
    // mask only.
    if (!selectPen && (!layer->prop.visible || layer->prop.locked)) return 0;

    // Taken before the work starts, so the later comparison with pressTime measures how long the
    // pen was down, not how long the commit took.
    const uint32_t now = GetTimeMs();
    CBrushStroke& stroke = control->stroke;
    CBrushInfo* info = stroke.GetBrushInfo();
    if (!info) return 0;
    CImageTile8* mask = select && select->mask.HasTiles() ? &select->mask : nullptr;
    (void)mask;
    const CMangaAlign* align = Align();
    const int8_t snapMode = align ? align->GetSnapMode() : 0;
    // Correction applies to the plain brush alone. It is dropped while the work grids are kept
    // across strokes, for brushes that do not support it, and with any guide on, since smoothing
    // would pull the samples off the guide.
    bool correct = control->BrushCorrection != 0;
    if (!(t.group == TToolState::kBrush && t.brushTool == 0)) correct = false;
    if (workGridsInUse) correct = false;
    if (!info->SupportsCorrection()) correct = false;
    if (snapMode != 0) correct = false;
    // The target counts as raster unless the active layer is a vector one. The selection pen
    // overrides this below, because it paints pixels in the mask even over a vector layer.
    bool raster = !layer || !layer->IsVector();
    std::string caption = layer ? "Brush (" + layer->prop.name + ")" : std::string();
    if (selectPen) {
        const CMangaSystem* s = Settings();
        caption = s && s->selectPenMode == 1 ? "SelectErase" : "SelectPen";
        raster = true;
        correct = false;
    }
    TBrushDrawInfo drawInfo;
    drawInfo.width = info->WidthAtPressure(1.0);
    drawInfo.color = control->GetForeColor();
    drawInfo.color2 = control->GetBackColor();
    drawInfo.antiAlias = control->BrushAA;
    drawInfo.dither = control->BrushDither;

    // The mask lies in canvas coordinates, so the offset is 0 for it. For a layer the offset links
    // the stroke's own coordinates to the canvas.
    const int32_t ofsx = selectPen || !layer ? 0 : layer->prop.ofsx;
    const int32_t ofsy = selectPen || !layer ? 0 : layer->prop.ofsy;

    // The tablet tail: a lifted pen continues the stroke a little, tapering to nothing. The
    // release point is compared with the last sample in the stroke's own (layer) coordinates.
    // Without a tail the stroke is taken to the last position the pointer reported.
    const size_t n = stroke.points.size();
    bool tailed = false;
    // At least five samples are needed, so a short tap gets no extrapolated tail.
    if (n >= 5 && IsTabletPenActive()) {
        Point r;
        WindowToCanvas(release.pos.x, release.pos.y, &r.x, &r.y);
        r.x -= ofsx;
        r.y -= ofsy;
        const TStrokePoint& last = stroke.points.back();
        // A release exactly on the last sample means the pen stood still, so no tail is added.
        if (r.x != last.pos.x || r.y != last.pos.y) {
            // The stroke's correction setting lengthens the tail: a value of 2 gives five extra
            // samples.
            const int32_t tail = 3 + stroke.correction;
            for (int32_t k = 0; k < tail; ++k) {
                // The index runs on from the count taken before the loop, past the recorded
                // samples, so the position is extrapolated. The offset is added because these
                // points leave layer coordinates before they are drawn.
                TStrokePoint p = stroke.GetExtendedPoint(int32_t(n) + k);
                p.pos.x += ofsx;
                p.pos.y += ofsy;
                p.pressure = 0;
                DrawLiveStroke(window, p, true);
            }
            tailed = true;
        }
    }
    if (!tailed) FinishStrokeEnd(window);
    // In modes 1 to 3 the samples wait for the stroke's direction. A short stroke can end before
    // it is known, so it is snapped and repainted here; setting the flag marks the direction as
    // settled.
    if (!strokeFlag2 && snapMode >= 1 && snapMode <= 3) {
        RedrawSnappedStroke(window);
        strokeFlag2 = true;
    }

    uint32_t flags = 0;
    NRECT R = stroke.bounds;
    if (!R.IsEmpty()) R.Inflate(8, 8);
    // The area of the live paint is kept apart, because a corrected stroke may cover a different
    // one and the old area still has to be refreshed.
    const NRECT R0 = R;
    const bool vectorTarget = !raster;
    if ((raster && !R.IsEmpty()) || (vectorTarget && !strokePoints.empty())) {
        if (correct && raster) {
            // The unsigned difference stays right when the millisecond clock wraps. The wait
            // cursor appears after more than a second of drawing or for a large area: 700 by 400
            // adds up to 1100 and counts as large.
            const bool slow = now - uint32_t(pressTime) > 1000 || R.width + R.height > 1024;
            const int32_t previousCursor = slow ? BeginWaitCursor() : 0;
            // Level 1 smooths once, level 2 adds the neighbour pass, and level 3 or more runs both
            // passes twice in alternation.
            stroke.SmoothAll();
            if (control->BrushCorrection >= 2) stroke.SmoothAllNeighbours();
            if (control->BrushCorrection >= 3) {
                stroke.SmoothAll();
                stroke.SmoothAllNeighbours();
            }
            // These grids hold leftovers of the live stroke. They have to be empty before the
            // corrected stroke is built up from its first segment.
            doc->workMaskA.DeleteTiles();
            doc->workMaskB.DeleteTiles();
            doc->workColor.DeleteTiles();
            // The live paint is taken off the layer first; otherwise the corrected stroke would
            // lie on top of the uncorrected one.
            RestoreFromCopy(doc, layer, select, false, R);
            SetStrokeTarget(layer, false);
            NRECT D;
            // Both fields are reset so that the brush starts over instead of continuing from the
            // last live segment.
            brush->newStroke = 1;
            brush->lastSegmentEnd = 0;
            // The end index is the last sample, but at least 1, so a stroke of a single sample is
            // still drawn.
            const bool drawn = brush->DrawSegment(stroke, D, drawInfo, 0, std::max(1, stroke.Count() - 1));
            if (drawn) {
                // The step needs just the repainted area, because the live paint outside it has
                // already been restored.
                PushStrokeUndo(undo, doc, layer, false, D, caption);
                UpdateCopy(doc, layer, select, false, D);
                // From here on the rectangle serves display. It must include the old area too, or
                // the erased live stroke would stay visible there.
                D.Union(R0);
                layer->UpdateMipmapRect(D.x, D.y, D.width, D.height);
                // Widened and aligned for the redraw; the same rectangle is then also reported as
                // dirty.
                D.Inflate(64, 64);
                D.AlignToGrid(128);
                CMangaView::RedrawCanvasRect(view, window, D.x + ofsx, D.y + ofsy, D.width, D.height);
                R = D;
            }
            if (slow) RestoreCursor(previousCursor);
        } else if (selectPen) {
            // The live paint is already in the mask, so only the old pixels have to be stored
            // before the copy is brought up to date.
            PushStrokeUndo(undo, doc, layer, true, R, caption);
            UpdateCopy(doc, layer, select, true, R);
            select->UpdateRect(R.x, R.y, R.width, R.height);
            // After freehand painting the selection no longer has a shape that could be described
            // more simply than by its mask.
            select->shapeKind = CMangaSelect::kShapeOther;
            select->MarkChanged();
        } else if (raster) {
            PushStrokeUndo(undo, doc, layer, false, R, caption);
            UpdateCopy(doc, layer, select, false, R);
            layer->UpdateMipmapRect(R.x, R.y, R.width, R.height);
        } else {
            // The guide works in canvas coordinates, so each point is moved there for snapping and
            // back into the layer afterwards. Only modes 2 and 3 need this step here.
            for (CStrokePoint& p : strokePoints) {
                double x = p.x + ofsx, y = p.y + ofsy;
                if (snapMode == 2) SnapPointXY(x, y, &x, &y);
                if (snapMode == 3) SnapPoint3D(x, y, &x, &y);
                p.x = x - ofsx;
                p.y = y - ofsy;
            }
            // The passes run in place on each other's results: two smoothings, then three
            // simplifications with a growing limit.
            SmoothStrokePoints(strokePoints, 1);
            SmoothStrokePoints(strokePoints, 0);
            SimplifyStrokePoints(strokePoints, 1.0);
            SimplifyStrokePoints(strokePoints, 2.5);
            SimplifyStrokePoints(strokePoints, 4.0);
            // A single remaining point cannot form a stroke object. It is dropped, and the redraw
            // removes its preview from the window.
            if (strokePoints.size() >= 2) {
                // The opacity becomes a byte by truncation, so 0.5 turns into 127.
                CmdAddBrush(window, strokePoints, control->GetForeColor(), uint8_t(TruncToInt32(info->alpha * 255.0)));
            } else {
                strokePoints.clear();
                Redraw(window);
            }
        }
        if (raster) {
            // The document keeps its dirty area in canvas coordinates, hence the offset.
            doc->AddDirtyRect(R.x + ofsx, R.y + ofsy, R.width, R.height);
            // While Ctrl stays down the two masks survive, so the next stroke can go on with them;
            // workGridsInUse then also keeps that stroke from being corrected. In all other cases
            // they are emptied here.
            if (!(workGridsInUse && IsKeyDown(kVirtualKeyControl))) {
                doc->workMaskA.DeleteTiles();
                doc->workMaskB.DeleteTiles();
                workGridsInUse = false;
            }
            doc->workColor.DeleteTiles();
            doc->SetModified();
            if (layer) layer->MarkChanged();
            // The layer list shows the layer's new size and the undo memory at once.
            flags |= kEventLayerList;
            const bool brushTool = t.group == TToolState::kBrush && t.brushTool == 0;
            // The noise image is set up again after strokes that dither, after four brush types on
            // a one-bit layer, and after one of the stamps.
            if ((brushTool && control->BrushDither) ||
                (brushTool && layer && layer->kind == CMangaLayer::kKind1 &&
                 (info->type == 2 || info->type == 3 || info->type == 8 || info->type == 9)) ||
                (t.group == TToolState::kBrush && t.brushTool == 2 && control->BrushStamp == 2) ||
                (t.group == TToolState::kBrush && t.brushTool == 3 && control->EraseDither))
                InitNoiseImage();
        }
        // The analyser has to get the samples before the stroke is cleared at the end.
        if (strokeAnalyzer) {
            strokeAnalyzer->AddStroke(stroke.points);
            flags |= kEventStrokeAnalyzer;
        }
        if (vectorTarget) flags |= kEventObjectLayout | kEventFillerLayout;
    }

    // The brush's debug text is saved beside the settings. If the file cannot be opened, the
    // stroke is still committed normally.
    if (brush->debugText.GetSize() != 0) {
        CWaitCursorScope wait;
        const std::string path = settingsFolder + "bs_debug.txt";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(brush->debugText.GetData(), 1, size_t(brush->debugText.GetSize()), f);
            std::fclose(f);
        }
    }
    // Clearing comes last because everything above reads the samples. Once strokeDirty is off, the
    // tool hint is updated again.
    stroke.Clear();
    strokePoints.clear();
    strokeDirty = false;
    return flags;
}

// Takes a stroke back without an undo step, since the layer or mask ends up as it was before. The
// stroke state is reset on every path, even if nothing could be restored.
void CMangaEvent::DiscardStroke(platform::HWND window) {
    CMangaEngine* doc = Document();
    CMangaLayer* layer = ActiveLayer();
    CMangaSelect* select = ActiveSelect();
    const bool selectPen = SelectPenOn();
    if (control && doc) {
        NRECT R = control->stroke.bounds;
        // Empty bounds mean no pixels were painted. For the selection pen the mask must exist,
        // otherwise the layer; the code inside relies on this test.
        if (!R.IsEmpty() && (selectPen ? select != nullptr : layer != nullptr)) {
            // The same margin as in CommitStroke, so that paint at the very edge is restored too.
            R.Inflate(8, 8);
            RestoreFromCopy(doc, layer, select, selectPen, R);
            const int32_t ofsx = selectPen ? 0 : layer->prop.ofsx, ofsy = selectPen ? 0 : layer->prop.ofsy;
            if (selectPen)
                select->UpdateRect(R.x, R.y, R.width, R.height);
            else
                layer->UpdateMipmapRect(R.x, R.y, R.width, R.height);
            doc->workMaskA.DeleteTiles();
            doc->workMaskB.DeleteTiles();
            doc->workColor.DeleteTiles();
            // The restored pixels have to be shown, and the view expects canvas coordinates.
            CMangaView::RedrawCanvasRect(view, window, R.x + ofsx, R.y + ofsy, R.width, R.height);
        } else if (!strokePoints.empty()) {
            // A stroke on a vector layer may exist only as collected points with a preview, so
            // redrawing the window is enough to remove it.
            Redraw(window);
        }
        control->stroke.Clear();
    }
    workGridsInUse = false;
    strokePoints.clear();
    strokeDirty = false;
}

// Moves the recorded samples in place, by way of canvas coordinates. The rule numbers equal the
// snap modes, and any other number leaves the positions alone. The guide's axis, turn or
// perspective choice must already be set, which RedrawSnappedStroke does before it calls the
// wrappers below.
void CMangaEvent::SnapStrokePoints(int32_t rule) {
    if (!control) return;
    CMangaLayer* layer = ActiveLayer();
    const bool selectPen = SelectPenOn();
    const int32_t ofsx = selectPen || !layer ? 0 : layer->prop.ofsx;
    const int32_t ofsy = selectPen || !layer ? 0 : layer->prop.ofsy;
    for (TStrokePoint& p : control->stroke.points) {
        double x = p.pos.x + ofsx, y = p.pos.y + ofsy;
        if (rule == 1) SnapPointParallel(x, y, &x, &y);
        if (rule == 2) SnapPointXY(x, y, &x, &y);
        if (rule == 3) SnapPoint3D(x, y, &x, &y);
        p.pos = Point(x - ofsx, y - ofsy);
    }
}

void CMangaEvent::SnapStrokePointsParallel() {
    SnapStrokePoints(1);
}

void CMangaEvent::SnapStrokePointsXY() {
    SnapStrokePoints(2);
}

void CMangaEvent::SnapStrokePoints3D() {
    SnapStrokePoints(3);
}

// Picks the guide direction from the whole stroke, moves the samples onto it and paints the stroke
// anew. It leaves the shadow copy alone, so the undo step pushed later by CommitStroke still holds
// the pixels from before the stroke.
void CMangaEvent::RedrawSnappedStroke(platform::HWND window) {
    if (!control || control->stroke.points.empty()) return;
    CBrushStroke& stroke = control->stroke;
    CMangaAlign* align = Align();
    CMangaEngine* doc = Document();
    if (!align || !doc) return;
    // Read before any sample moves: this is the area of the live paint that has to be erased.
    NRECT old = stroke.bounds;
    if (!old.IsEmpty()) old.Inflate(8, 8);
    // The direction from first to last sample must be worked out before snapping, because these
    // references point at samples that are about to move.
    const TStrokePoint& a = stroke.points.front();
    const TStrokePoint& b = stroke.points.back();
    Point D(b.pos.x - a.pos.x, b.pos.y - a.pos.y);
    const double length = std::hypot(D.x, D.y);
    // A stroke that ends where it began keeps a zero direction. It then selects axis 1 or the
    // turned parallel guide, and no perspective direction at all.
    if (length != 0) D = Point(D.x / length, D.y / length);
    const int8_t mode = align->GetSnapMode();
    if (mode >= 1 && mode <= 3) snapDirection = D;

    if (mode == 3) {
        // -1 means nothing chosen. Slots 1 and 2 take the layer and object, slot 4 a vanishing
        // point, slot 5 a parallel direction, and slot 0 becomes 0 once one of these is found.
        for (int32_t& v : align->perspective) v = -1;
        const CImageView* picture = view ? view->PresentedPicture() : nullptr;
        Point Q(0, 0);
        // The middle of the shown picture decides which 3D scene the user is looking at.
        if (picture) WindowToCanvas(picture->width / 2, picture->height / 2, &Q.x, &Q.y);
        double best = 999999.99;
        int32_t chosenLayer = -1, chosenObject = -1;
        for (int32_t li = 0; li < doc->GetLayerCount(); ++li) {
            CMangaLayer* l = doc->GetLayerAt(li);
            if (!l || !l->IsVector()) continue;
            for (int32_t oi = 0; oi < l->objects.Count(); ++oi) {
                const CMangaVector* o = l->objects.Get(oi);
                if (!o || o->prop.kind != TMangaVectorProp::kScene3D) continue;
                const NRECT& r = o->rect;
                // A scene around the view's centre sets the best distance to 0, which no later
                // distance can undercut. If several contain the centre, the last one scanned wins;
                // if none does, the scene with the nearest middle is taken.
                if (r.Contains(TruncToInt32(Q.x), TruncToInt32(Q.y))) {
                    chosenLayer = li;
                    chosenObject = oi;
                    best = 0;
                }
                const double d = std::hypot(r.x + r.width / 2 - Q.x, r.y + r.height / 2 - Q.y);
                if (d < best) {
                    chosenLayer = li;
                    chosenObject = oi;
                    best = d;
                }
            }
        }
        if (chosenObject >= 0) {
            const CMangaVector* o = doc->GetVectorObjectAt(chosenLayer, chosenObject);
            align->perspective[1] = chosenLayer;
            align->perspective[2] = chosenObject;
            CMangaLayer* layer = ActiveLayer();
            const bool selectPen = SelectPenOn();
            // The vanishing points are compared in canvas coordinates, so the stroke's end gets
            // the layer offset added.
            const Point T(b.pos.x + (selectPen || !layer ? 0 : layer->prop.ofsx),
                          b.pos.y + (selectPen || !layer ? 0 : layer->prop.ofsy));
            double bestDot = 0;
            const auto& points = o->scene.vanishingPoints;
            for (size_t i = 0; i < points.size(); ++i) {
                Point u(T.x - points[i].x, T.y - points[i].y);
                const double ul = std::hypot(u.x, u.y);
                if (ul != 0) u = Point(u.x / ul, u.y / ul);
                // The absolute value makes drawing toward a vanishing point and away from it count
                // alike. For a stroke along (1, 0), a point straight behind scores 1 and one at a
                // right angle scores 0. A stroke ending exactly on the point scores 0 and cannot
                // choose it.
                const double dot = std::fabs(u.x * D.x + u.y * D.y);
                if (dot > bestDot) {
                    bestDot = dot;
                    align->perspective[0] = 0;
                    align->perspective[4] = int32_t(i);
                }
            }
            const auto& directions = o->scene.parallelDirections;
            for (size_t j = 0; j < directions.size(); ++j) {
                // The parallel directions compete with the best vanishing point so far and must
                // beat it strictly, so a tie goes to the vanishing point.
                const double dot = std::fabs(std::cos(directions[j]) * D.x + std::sin(directions[j]) * D.y);
                if (dot > bestDot) {
                    bestDot = dot;
                    align->perspective[0] = 0;
                    align->perspective[5] = int32_t(j);
                    // Cleared so that only one of the two kinds of guide stays chosen.
                    align->perspective[4] = -1;
                }
            }
        }
        SnapStrokePoints3D();
    } else if (mode == 2) {
        // The larger component decides, and a tie gives axis 1, which holds x: a direction of
        // (0.6, 0.8) becomes a vertical stroke.
        align->xyAxis = std::fabs(D.x) <= std::fabs(D.y) ? 1 : 0;
        SnapStrokePointsXY();
    } else if (mode == 1) {
        // g is the cosine between stroke and guide. Below 0.5 the stroke is more than 60 degrees
        // off, and the guide turned by a right angle is used. At 45 degrees the cosine is 0.71, so
        // the guide is kept; at 70 degrees it is 0.34, so it turns.
        const double g = D.x * std::cos(align->parallelAngle) + D.y * std::sin(align->parallelAngle);
        align->parallelTurn = std::fabs(g) < 0.5 ? 1 : 0;
        SnapStrokePointsParallel();
    }

    CBrushInfo* info = stroke.GetBrushInfo();
    if (!info) return;
    TBrushDrawInfo drawInfo;
    drawInfo.width = info->WidthAtPressure(1.0);
    const bool selectPen = SelectPenOn();
    drawInfo.color = control->GetForeColor();
    if (selectPen) {
        const CMangaSystem* s = Settings();
        // In the mask the pen's colour says whether it adds or removes, so the foreground colour
        // is replaced. Holding Z alone gives the erasing colour even outside erase mode.
        drawInfo.color = (s && s->selectPenMode == 1) || keyState->IsOnlyZHeld() ? 0xffffffffu : 0xff000000u;
    }
    drawInfo.color2 = control->GetBackColor();
    drawInfo.antiAlias = control->BrushAA;
    drawInfo.dither = control->BrushDither;
    // All the stroke's buffers are emptied, or remains of the unsnapped stroke would mix into the
    // new one.
    doc->workMaskA.DeleteTiles();
    doc->workMaskB.DeleteTiles();
    doc->strokeBuffer8.DeleteTiles();
    doc->workColor.DeleteTiles();
    doc->strokeBuffer32.DeleteTiles();
    CMangaLayer* layer = ActiveLayer();
    CMangaSelect* select = ActiveSelect();
    // On a vector layer there are no pixels to repaint; CommitStroke snaps the collected points
    // itself.
    if (!selectPen && (!layer || layer->IsVector())) return;
    if (selectPen && !select) return;
    // The unsnapped paint has to go before the snapped stroke is drawn, or both would be visible.
    RestoreFromCopy(doc, layer, select, selectPen, old);
    SetStrokeTarget(layer, selectPen);
    NRECT R;
    brush->newStroke = 1;
    brush->lastSegmentEnd = 0;
    if (!brush->DrawSegment(stroke, R, drawInfo, 0, std::max(1, stroke.Count() - 1))) return;
    // The old area is added so that the place where the unsnapped stroke was erased is refreshed
    // as well.
    R.Union(old);
    const CMangaSystem* settings = Settings();
    if (selectPen)
        select->UpdateRect(R.x, R.y, R.width, R.height);
    else
        layer->UpdateMipmapRect(R.x, R.y, R.width, R.height);
    // Unless newView is set, the redraw area is widened and aligned to blocks of 128 pixels.
    if (!(settings && settings->newView)) {
        R.Inflate(64, 64);
        R.AlignToGrid(128);
    }
    const int32_t ofsx = selectPen ? 0 : layer->prop.ofsx, ofsy = selectPen ? 0 : layer->prop.ofsy;
    CMangaView::RedrawCanvasRect(view, window, R.x + ofsx, R.y + ofsy, R.width, R.height);
}

}  // namespace tavu
