// The pointer shape over the canvas: one pass of ordered rules over a cursor code, each later rule
// that applies replacing the code of an earlier one. The codes are those the document window maps
// to screen cursors (0 the arrow, 21 no entry, 36 the hourglass; the rest the program's own).
#include <cmath>

#include "document/brush_info.h"
#include "document/document_busy.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/color_model.h"
#include "image/safe_math.h"
#include "input/manga_event.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "support/tablet.h"
#include "vector/manga_align.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"

namespace tavu {

namespace {

// Virtual-key codes as Windows numbers them; a letter key is the code of its capital, as in
// only('Z').
constexpr uint16_t kShift = 0x10, kCtrl = 0x11, kAlt = 0x12, kSpace = 0x20, kNonConvert = 0x1D;

// Kinds for which the object tool chooses 21 on a hovered segment, and on a hovered vertex under
// sub-tools 1 to 4 or with Ctrl alone.
bool IsBoxShaped(int8_t kind) {
    return kind == TMangaVectorProp::kRect || kind == TMangaVectorProp::kEllipse ||
           kind == TMangaVectorProp::kImage || kind == TMangaVectorProp::kText ||
           kind == TMangaVectorProp::kScene3D || kind == TMangaVectorProp::kFrameRect;
}

bool HasPointList(int8_t kind) {
    return kind == TMangaVectorProp::kPolygon || kind == TMangaVectorProp::kLine ||
           kind == TMangaVectorProp::kFrame || kind == TMangaVectorProp::kStroke;
}

// Kinds of current object that let the gradation tool keep its code 30 on a vector layer.
bool TakesFill(int8_t kind) {
    return kind == TMangaVectorProp::kRect || kind == TMangaVectorProp::kPolygon ||
           kind == TMangaVectorProp::kEllipse || kind == TMangaVectorProp::kStroke ||
           kind == TMangaVectorProp::kLine || kind == TMangaVectorProp::kFrame || kind == TMangaVectorProp::kReserved;
}

}  // namespace

// The order of the rules decides the result, so a rule moved up or down changes which one wins.
// Brush tool 0 starts at 1, Space held alone turns that into 3 near the end, and a busy document
// turns it into 36. Without an active layer the answer is 0 even while the document is busy, as
// that return comes first.
int32_t CMangaEvent::ChooseCursor() const {
    CMangaLayer* layer = ActiveLayer();
    if (!layer) return 0;
    const TToolState& t = Tool();
    const CKeySequence& k = keys;
    auto only = [&](uint16_t key) { return k.IsOnlyKeyHeld(key); };
    auto exactly = [&](std::vector<uint16_t> set) { return k.IsHeldExactly(std::move(set)); };
    const bool selectPen = SelectPenOn();
    const CMangaSystem* settings = Settings();
    const CMangaAlign* align = Align();
    const bool vector = layer->IsVector();
    const bool transformedView = view && view->info && view->info->IsTransformed();
    int32_t code = 0;
    // Set by the brush tools and the select pen; it opens the shared painting checks below and the
    // curve test of snap mode 6.
    bool brushLike = false;

    if (t.group == TToolState::kBrush && (t.brushTool == 0 || t.brushTool == 1)) {
        code = 1;
        brushLike = true;
        if (tablet && tablet->open && tablet->altitude < 0) code = 10;
    }
    if (t.group == TToolState::kBrush && t.brushTool == 3) {
        code = 10;
        brushLike = true;
    }
    const bool stamp = t.group == TToolState::kBrush && t.brushTool == 2;
    if (stamp) {
        code = 22;
        brushLike = true;
        if (only(kAlt)) code = 23;
        // Tested after Alt, so stamp mode 1 shows 58 even while Alt is held.
        if (control && control->BrushStampMode == 1) code = 58;
    }
    if (selectPen) {
        code = settings && settings->selectPenMode == 1 ? 10 : 1;
        brushLike = true;
    }
    if (t.group == TToolState::kBrush || selectPen) {
        if (only('Z')) code = 32;
        // Replaces the 32 of the Z key as well, so on a vector layer the brush group shows 31
        // unless the select pen is on.
        if (vector && !selectPen) code = 31;
    }
    // An active align skips this whole block, including the refusal at its end.
    if (brushLike && !(align && align->active)) {
        if (buttonDown && button == 1) code = 10;
        if (align && align->GetSnapMode() != 0) code = 29;
        if (!selectPen) {
            if (keyMode == 10) code = vector ? 21 : 32;
            if (SelectionValueAtPointer() == 0) code = 27;
            if (layer->kind == CMangaLayer::kKind32 && layer->prop.protectAlpha) {
                // The layer's offset turns canvas coordinates into layer ones: a pointer at x
                // 120.7 over a layer with ofsx 100 reads column 20. A position outside the tiles
                // counts as transparent, so it gets 27 too.
                const int32_t lx = TruncToInt32(pointerCanvas.x) - layer->prop.ofsx;
                const int32_t ly = TruncToInt32(pointerCanvas.y) - layer->prop.ofsy;
                const uint32_t p = layer->tiles32.IsInside(lx, ly) ? layer->tiles32.GetPixel(lx, ly) : 0;
                if ((p >> 24) == 0) code = 27;
            }
        }
        // Stands last in the block so that the refusal outranks the snap, key mode and selection
        // codes above.
        if (!CanBrushPaintHere()) code = 21;
    }
    // Key modes 1 and 2 give the hand tools' codes whichever tool is chosen.
    if (t.IsHandMove() || keyMode == 1) code = 3;
    if (t.IsHandRotate() || keyMode == 2) code = 59;
    if (t.IsZoomIn()) code = 6;
    if (t.IsZoomOut()) code = 7;
    if (t.IsRuler()) code = 20;
    if (t.IsSpoit()) code = IsPointerInCanvas() ? 19 : 21;

    if (t.IsMove()) {
        // Starts from refusal. An unlocked raster layer can be moved as it is, but a vector layer
        // needs at least one selected, visible object that is not a kComicPage.
        code = 21;
        bool movable = false;
        if (!layer->prop.locked) {
            if (!vector) {
                movable = true;
            } else {
                for (int32_t i = 0; i < layer->objects.Count(); ++i) {
                    const CMangaVector* o = layer->objects.Get(i);
                    if (o && layer->objects.IsSelected(i) && o->prop.visible && o->prop.kind != TMangaVectorProp::kComicPage)
                        movable = true;
                }
            }
        }
        if (movable) code = layer->group != -1 ? 64 : 2;
        // Inside the selection of a raster layer this replaces the layer codes just chosen, so it
        // has to follow them.
        if (!vector && IsPointerInSelection()) code = IsKeyDown(kCtrl) ? 34 : 33;
    }
    if (t.IsRotate()) {
        code = 21;
        if (vector && !layer->prop.locked) {
            for (int32_t i = 0; i < layer->objects.Count(); ++i) {
                const CMangaVector* o = layer->objects.Get(i);
                if (o && layer->objects.IsSelected(i) && o->prop.IsPathKind()) code = 4;
            }
        }
    }
    if (t.group == TToolState::kFill) {
        code = 8;
        if (t.IsFillBucket()) {
            code = 18;
            CMangaEngine* doc = Document();
            // With the protection on, a black composite pixel refuses the bucket unless Ctrl is
            // down. The cheap tests come first, so the composite is read just when its colour
            // matters.
            if (control && control->FillBucketProtect && !IsKeyDown(kCtrl) && doc &&
                IsColorBlack(doc->GetCompositePixel(TruncToInt32(pointerCanvas.x), TruncToInt32(pointerCanvas.y))))
                code = 21;
        }
        if (!CanUseShapeTool()) code = 21;
    }
    if (t.IsGradation()) {
        code = 30;
        if (vector) {
            const CMangaVector* o = layer->objects.GetCurrent();
            if (!(layer->objects.Count() > 0 && o && TakesFill(o->prop.kind))) code = 21;
        }
    }
    if (t.IsText()) {
        code = 57;
        // Away from a text object the code is 2, or 21 in a transformed view; over one, 57 stays
        // even when the view is transformed.
        if (!IsOverTextObject(TruncToInt32(pointerCanvas.x), TruncToInt32(pointerCanvas.y)))
            code = transformedView ? 21 : 2;
        if (!vector) code = 21;
    }
    if (!stamp && (t.group == TToolState::kBrush || t.group == TToolState::kFill) && only(kAlt)) code = 19;

    if (t.group == TToolState::kObject && vector) {
        code = 46;
        const CMangaVector* o = layer->objects.GetCurrent();
        const int8_t kind = o ? o->prop.kind : TMangaVectorProp::kNone;
        const uint8_t sub = t.objectTool;
        // A hovered segment is tested before a vertex, and a vertex before the object as a whole,
        // so the first of them that is set decides.
        if (o && anchor.segmentHover) {
            if (sub == 1 || only(kShift)) code = 53;
            if (IsBoxShaped(kind)) code = 21;
        } else if (o && anchor.vertexHover) {
            code = 52;
            // The sub-tool chooses first and held keys override it: on a stroke in an
            // untransformed view, sub-tool 3 gives 52, and Ctrl alone makes that 54.
            if (sub == 2) code = HasPointList(kind) ? 54 : 21;
            if (sub == 3) code = (kind == TMangaVectorProp::kStroke || kind == TMangaVectorProp::kLine) ? 52 : 21;
            if (sub == 4) code = kind == TMangaVectorProp::kStroke ? 50 : 21;
            if (only(kCtrl)) code = IsBoxShaped(kind) ? 21 : 54;
            if (exactly({kCtrl, kAlt}) && kind == TMangaVectorProp::kStroke) code = 50;
            if (sub >= 1 && sub <= 4 && IsBoxShaped(kind)) code = 21;
            // Refuses text and image vertices under sub-tool 0 too, where the other box kinds keep
            // 52.
            if (kind == TMangaVectorProp::kText || kind == TMangaVectorProp::kImage) code = 21;
        } else if (anchor.objectHover) {
            code = 2;
        } else {
            if (only(kShift)) code = 48;
            if (only(kCtrl)) code = 49;
        }
        if (transformedView) code = 21;
        // Sub-tool 5 gets its code back over everything chosen in this block, including the 21 of
        // a transformed view.
        if (sub == 5) code = 46;
    }
    if (t.group == TToolState::kObject && !vector) code = 21;

    if (t.group == TToolState::kSelect) {
        // Shift adds 1 to a base and Ctrl adds 2, so the two codes after each base are taken: the
        // ellipse has 43, 44 and 45.
        static const int32_t kBase[6] = {12, 43, 40, 37, 15, 24};
        const uint8_t sub = t.selectTool;
        // The order of the select sub-tools: rectangle, ellipse, polygon, freehand, wand, range.
        if (sub < 6) {
            code = kBase[sub];
            if (only(kShift)) code = kBase[sub] + 1;
            if (only(kCtrl)) code = kBase[sub] + 2;
            if ((sub == 4 || sub == 5) && !IsPointerInCanvas()) code = 21;
        }
        // Shift, Ctrl or both keep the sub-tool's own code inside the selection; otherwise 28
        // replaces it, even the 21 of the wand.
        if (!selectPen && !only(kShift) && !only(kCtrl) && !exactly({kShift, kCtrl}) && IsPointerInSelection())
            code = 28;
    }
    // The comparison with kSelect relies on the numeric order of the groups, so a group added
    // below it falls under this refusal as well.
    if ((t.group == TToolState::kMove || t.group < TToolState::kSelect) && (!layer->prop.visible || layer->prop.locked))
        code = 21;
    if (t.group == TToolState::kGradient && t.gradTool == 1) code = 21;
    // Follows the refusal for hidden and locked layers, so a hover state of 0 to 2 replaces that
    // 21. Other states leave the tool's code standing.
    if (InLayerTransform()) {
        if (transformHover == 0) {
            code = 47;
            if (transformHandle == 1 || transformHandle == 5) code = 56;
            if (transformHandle == 3 || transformHandle == 7) code = 55;
        }
        if (transformHover == 1) code = 2;
        if (transformHover == 2) code = 4;
    }
    // The object tool is left out because it uses the same pair of keys for code 50 on a stroke's
    // vertex.
    if (exactly({kCtrl, kAlt}) && t.group != TToolState::kObject) code = 8;
    if (only('A')) code = 35;
    // Alt alone replaces even the 21 of a locked layer; the stamp is exempt so that its own 23 can
    // survive.
    if (!stamp && only(kAlt)) code = 19;

    if (align && !align->active && align->GetSnapMode() == 6) {
        // The panel is tested in view or window coordinates, so the pointer is converted first;
        // without a view the canvas position is used unchanged.
        double wx = pointerCanvas.x, wy = pointerCanvas.y;
        if (view && view->info) {
            if (view->IsBitmapPriority())
                view->CanvasToWindow(pointerCanvas.x, pointerCanvas.y, &wx, &wy);
            else
                view->info->CanvasToView(pointerCanvas.x, pointerCanvas.y, &wx, &wy);
        }
        double distance = 100;
        if (brushLike && NearestCurveSample(&distance) < 0) code = 27;
        // Floor keeps positions left of or above the origin outside pixel 0: -0.5 becomes -1,
        // where a cast alone would give 0.
        const int32_t px = int32_t(std::floor(wx)), py = int32_t(std::floor(wy));
        if (align->panelRect.Contains(px, py)) {
            // Everything in the panel from the right edge of button 2 onward gives 2. The buttons
            // are tested afterwards, so button 3 can still show 4 within that stretch.
            if (px >= align->buttonRects[2].x + align->buttonRects[2].width) code = 2;
            for (int32_t i = 0; i < 3; ++i)
                if (align->buttonRects[i].Contains(px, py)) code = 0;
            if (align->buttonRects[3].Contains(px, py)) code = 4;
        }
        if (NearestCurveControlPoint() >= 0) code = 52;
    }
    // The Space combinations give the codes of hand move, rotate, zoom in and zoom out, and come
    // this late to outrank the tool's own code and its refusals.
    if (only(kSpace)) code = 3;
    if (only(kNonConvert) || exactly({kSpace, kShift}) || exactly({kSpace, kAlt})) code = 59;
    if (exactly({kSpace, kCtrl})) code = 6;
    if (exactly({kSpace, kCtrl, kAlt})) code = 7;
    if (IsDocumentBusy()) code = 36;
    return code;
}

}  // namespace tavu
