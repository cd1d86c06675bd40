/*
 * Adds shapes, pictures, pages and scenes to the active vector layer, and converts, moves,
 * mirrors, scales, deletes and duplicates the objects in it. The layer is found through
 * ActiveVectorLayer or EditableVectorLayer, and a command without one answers 0, null or false.
 * Where a command weighs memory it does so before it records undo, so a refusal leaves no step
 * behind. A step for existing objects is pushed before they change, one for an insertion after the
 * object is in place. Shapes, moves and centring are handed to the controller's own commands,
 * while the direct edits redraw through RefreshObjectLayer.
 */
#include "commands/object_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "commands/clipboard_transfer.h"
#include "commands/command_context.h"
#include "document/document_growth.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "input/vector_notify.h"
#include "support/message_catalogue.h"
#include "vector/shape.h"

namespace tavu {

namespace {

// Message ids of the object kinds' names.
constexpr uint8_t kMsgRect = 35;
constexpr uint8_t kMsgEllipse = 37;
constexpr uint8_t kMsgFrame = 43;
constexpr uint8_t kMsgFrameRect = 44;

using Points = std::vector<CVector2<double>>;

// A real from a dialog or a view conversion as an integer, truncated and kept in range.
int32_t Trunc(double v) {
    // NaN and the infinities become 0. The range is tested before the cast because converting an
    // out-of-range double to int32_t is undefined: 2.9 gives 2, -2.9 gives -2, and 3e9 gives
    // 2147483647.
    if (!std::isfinite(v)) return 0;
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

const CMangaControl& PaintState(const CMangaEvent& controller) {
    static const CMangaControl defaults;
    return controller.control ? *controller.control : defaults;
}

// The active vector layer when objects may be added to or changed in it.
CMangaLayer* EditableVectorLayer(CMangaEvent& controller) {
    CMangaLayer* layer = ActiveVectorLayer(controller);
    return layer && !layer->prop.locked ? layer : nullptr;
}

// Whether the document may hold `bytes` more for the object command (the user told when not).
bool AllowObjects(CMangaEvent& controller, int64_t bytes) {
    return AllowDocumentGrowth(*DocumentOf(controller), bytes, 0);
}

// The same for an object with its raster, whose tiles are counted as the tile memory takes them.
bool AllowObjects(CMangaEvent& controller, const TMemoryUse& use) {
    CGrowthCourse course;
    course.Take(use);
    return AllowDocumentGrowth(*DocumentOf(controller), course);
}

// What a step that keeps the whole vector layer holds: a copy of every object with its raster.
int64_t LayerStepBytes(const CMangaEvent& controller, const CMangaLayer& layer) {
    return controller.undo ? LayerSnapshotBytes(layer) : 0;
}

// A new object at the insert position with its insertion recorded; null when the layer is full.
CMangaVector* InsertRecorded(CMangaEvent& controller, CMangaLayer* layer, const std::string& caption) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaVector* object = doc->InsertVectorObject(layer, layer->GetObjectInsertIndex());
    if (!object) return nullptr;
    // The step reads the index from the layer's current object, so it relies on the insertion
    // having made the new object current. It is pushed before the caller fills the object in.
    if (controller.undo)
        controller.undo->PushVectorObjectInsert(doc->GetActiveLayerIndex(), layer->objects.GetCurrentIndex(), caption);
    object->SetOwner(doc);
    return object;
}

}  // namespace

// Accepts four corners that form an upright rectangle, walked either way round and from any
// corner, and leaves the outputs alone otherwise. The comparisons are exact, so a corner off by a
// fraction fails. The points (10,10), (50,10), (50,30), (10,30) give x 10, y 10, width 40, height
// 20.
bool GetFrameRectangle(const Points& p, double* x, double* y, double* w, double* h) {
    if (p.size() != 4) return false;
    bool found = false;
    double rx = 0, ry = 0, rw = 0, rh = 0;
    if (p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[0].x == p[3].x) {
        rx = p[0].x;
        ry = p[0].y;
        rw = p[1].x - p[0].x;
        rh = p[3].y - p[0].y;
        found = true;
    }
    if (p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[0].y == p[3].y) {
        rx = p[0].x;
        ry = p[0].y;
        rw = p[3].x - p[0].x;
        rh = p[1].y - p[0].y;
        found = true;
    }
    if (!found) return false;
    // A walk that starts at a right or bottom corner gives negative sizes. From (50,30) with width
    // -40 and height -20, the origin moves to (10,10) and the sizes become 40 and 20.
    if (rw < 0) {
        rx += rw;
        rw = -rw;
    }
    if (rh < 0) {
        ry += rh;
        rh = -rh;
    }
    *x = rx;
    *y = ry;
    *w = rw;
    *h = rh;
    return true;
}

// Null without a document, an active layer or a vector layer. A locked layer passes, so a command
// that only reads, such as CmdCopyObjectImage, still works on it.
CMangaLayer* ActiveVectorLayer(CMangaEvent& controller) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    return layer && layer->IsVector() ? layer : nullptr;
}

void RefreshObjectLayer(CMangaEvent& controller, CMangaLayer* layer) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc || !layer) return;
    layer->UpdateVectorImage();
    layer->UpdateThumbnail();
    doc->InvalidateCanvas();
    CMangaView::RefreshViewCaches(controller.view, true, 0, -1);
}

uint32_t CmdAddShapeObject(CMangaEvent& controller, int8_t kind, TObjectPlacement placement, double x, double y,
                           double w, double h) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return 0;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return 0;
    int32_t ix = Trunc(x), iy = Trunc(y);
    const int32_t iw = Trunc(w), ih = Trunc(h);
    // The truncated size counts: a width of 0.9 becomes 0 and is refused.
    if (iw <= 0 || ih <= 0) return 0;
    if (placement == TObjectPlacement::kViewCentre) {
        double cx = doc->width / 2.0, cy = doc->height / 2.0;
        if (controller.view) controller.view->GetCenterCanvasPoint(&cx, &cy);
        ix = Trunc(cx - iw / 2);
        iy = Trunc(cy - ih / 2);
    } else if (placement == TObjectPlacement::kCanvasCentre) {
        // Both halves are whole numbers: on a canvas 1000 wide, a shape of width 201 starts at 500
        // - 100 = 400.
        ix = doc->width / 2 - iw / 2;
        iy = doc->height / 2 - ih / 2;
    }
    const CMangaControl& paint = PaintState(controller);
    const uint32_t colour = paint.GetForeColor();
    const uint8_t alpha = paint.FillAlpha;
    switch (kind) {
        case TMangaVectorProp::kRect:
            controller.CmdFillRect(nullptr, ix, iy, iw, ih, iw, ih, colour, alpha);
            return kObjectFlagsAdded;
        case TMangaVectorProp::kEllipse:
            controller.CmdFillEllipse(nullptr, ix, iy, iw, ih, iw, ih, colour, alpha);
            return kObjectFlagsAdded;
        case TMangaVectorProp::kFrameRect:
            controller.CmdFillRectFrame(nullptr, ix, iy, iw, ih, iw, ih, colour, alpha);
            return kObjectFlagsChanged;
        case TMangaVectorProp::kFrame: {
            // Corners run from the top left through the top right, an order that GetFrameRectangle
            // recognises in its first test. The sums are made in double, so a large position plus
            // size cannot overflow an integer.
            Points points{{double(ix), double(iy)},
                          {double(ix) + iw, double(iy)},
                          {double(ix) + iw, double(iy) + ih},
                          {double(ix), double(iy) + ih}};
            controller.CmdFillFrame(nullptr, points, colour, alpha);
            return kObjectFlagsChanged;
        }
        default:
            return 0;
    }
}

uint32_t CmdAddStarObject(CMangaEvent& controller, double radius, double ratio, int32_t corners, int32_t clientWidth,
                          int32_t clientHeight) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc || corners < 1 || !std::isfinite(radius) || radius <= 0 || !std::isfinite(ratio)) return 0;
    double cx = doc->width / 2.0, cy = doc->height / 2.0;
    if (controller.view) controller.view->WindowToCanvas(clientWidth / 2, clientHeight / 2, &cx, &cy);
    int32_t ix = Trunc(cx), iy = Trunc(cy);
    // Keeps the star's centre on the canvas, its far edges included: on a width of 1000, -40
    // becomes 0 and 1200 becomes 1000. The points may still reach outside.
    ix = std::max(0, std::min(ix, doc->width));
    iy = std::max(0, std::min(iy, doc->height));
    CShape shape;
    if (shape.MakeStar(ix, iy, radius, ratio, corners) <= 0) return 0;
    const CMangaControl& paint = PaintState(controller);
    controller.CmdFillPolygon(nullptr, shape.points, paint.GetForeColor(), paint.FillAlpha);
    return kObjectFlagsChanged;
}

CMangaVector* AddComicPageObject(CMangaEvent& controller, const std::string& name, const TComicPageProp& page) {
    CMangaLayer* layer = EditableVectorLayer(controller);
    if (!layer) return nullptr;
    CMangaVector* object = InsertRecorded(controller, layer, "Vector (Add Template)");
    if (!object) return nullptr;
    object->InitComicPage(name);
    object->prop.comicPage = page;
    object->ResetThumbnail();
    object->UpdateThumbnail();
    DocumentOf(controller)->SetModified();
    RefreshObjectLayer(controller, layer);
    return object;
}

// The bounds of the active selection come first; without them the scene is 640 by 480 around the
// middle of the client area, or of the canvas when there is no view.
NRECT NewScene3DRectangle(CMangaEvent& controller, int32_t clientWidth, int32_t clientHeight) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return NRECT(0, 0, 640, 480);
    if (const CMangaSelect* select = doc->GetActiveSelect(); select && select->mask.HasTiles()) {
        const NRECT bounds = select->mask.GetPixelBounds();
        // Tiles that hold no set pixel give no bounds; the scene then goes where it would without.
        if (bounds.width > 0 && bounds.height > 0) return bounds;
    }
    double cx = doc->width / 2.0, cy = doc->height / 2.0;
    if (controller.view) controller.view->WindowToCanvas(clientWidth / 2, clientHeight / 2, &cx, &cy);
    const int32_t x = std::max(0, std::min(Trunc(cx), doc->width));
    const int32_t y = std::max(0, std::min(Trunc(cy), doc->height));
    // Half of each side is taken off the centre, so a centre at (100,100) gives an origin of
    // (-220,-140); the rectangle may lie partly outside the canvas.
    return NRECT(x - 320, y - 240, 640, 480);
}

// Makes neither the SetModified nor the RefreshObjectLayer call that the picture functions end
// with; a caller that wants them makes them once the scene is ready. An empty rectangle is refused
// before anything is inserted.
CMangaVector* AddScene3DObject(CMangaEvent& controller, const NRECT& rect, const std::string& name) {
    CMangaLayer* layer = EditableVectorLayer(controller);
    if (!layer || rect.width <= 0 || rect.height <= 0) return nullptr;
    CMangaVector* object = InsertRecorded(controller, layer, "Vector (3D)");
    if (!object) return nullptr;
    object->InitScene3D(name);
    object->rect = rect;
    return object;
}

CMangaVector* AddImageObject32(CMangaEvent& controller, const CImage32& image, const std::string& name) {
    CMangaLayer* layer = EditableVectorLayer(controller);
    // The layer is tested first, since weighing needs its document. A refusal here comes before
    // InsertRecorded, so it leaves neither an empty object nor an undo step.
    if (!layer || !AllowObjects(controller, PictureObjectUse(32, image.width, image.height)))
        return nullptr;
    CMangaVector* object = InsertRecorded(controller, layer, "Vector (Add)");
    if (!object) return nullptr;
    object->SetImage32(image, TMangaVectorProp::kImage);
    object->prop.name = name;
    object->prop.dpi = DocumentOf(controller)->GetDpi();
    DocumentOf(controller)->SetModified();
    RefreshObjectLayer(controller, layer);
    return object;
}

CMangaVector* AddScannedObject(CMangaEvent& controller, int32_t depth, const CImage32& image32, const CImage8& image8,
                               const CImage1& image1, int32_t dpi, const std::string& name) {
    // Depth decides which of the three images is read; the other two are ignored and may be empty.
    // Another depth is refused before the layer is touched.
    if (depth != 1 && depth != 8 && depth != 32) return nullptr;
    CMangaLayer* layer = EditableVectorLayer(controller);
    const int32_t w = depth == 1 ? image1.width : depth == 8 ? image8.width : image32.width;
    const int32_t h = depth == 1 ? image1.height : depth == 8 ? image8.height : image32.height;
    if (!layer || !AllowObjects(controller, PictureObjectUse(depth, w, h))) return nullptr;
    CMangaVector* object = InsertRecorded(controller, layer, "Vector (Add)");
    if (!object) return nullptr;
    if (depth == 1)
        object->SetImage1(image1, TMangaVectorProp::kImage);
    else if (depth == 8)
        object->SetImage8(image8, TMangaVectorProp::kImage);
    else
        object->SetImage32(image32, TMangaVectorProp::kImage);
    object->prop.name = name;
    // The resolution comes from the caller, not from the document as in AddImageObject32, and
    // never falls below 10: a dpi of 0 is stored as 10, while 300 stays 300.
    object->prop.dpi = std::max(10, dpi);
    DocumentOf(controller)->SetModified();
    RefreshObjectLayer(controller, layer);
    return object;
}

// Works in two passes over conversion: the first checks that the object's kind fits and changes
// nothing, the second converts. The undo step lies between them, so a refused conversion leaves no
// step behind.
uint32_t CmdConvertObject(CMangaEvent& controller, TObjectConversion conversion) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = EditableVectorLayer(controller);
    if (!layer || layer->objects.CountSelected() != 1) return 0;
    CMangaVector* object = layer->objects.GetCurrent();
    if (!object) return 0;
    const int8_t kind = object->prop.kind;
    double fx = 0, fy = 0, fw = 0, fh = 0;
    switch (conversion) {
        case TObjectConversion::kToLine:
            if (kind != TMangaVectorProp::kStroke) return 0;
            break;
        case TObjectConversion::kToStroke:
            if (kind != TMangaVectorProp::kLine) return 0;
            break;
        case TObjectConversion::kToPolygon:
            if (kind != TMangaVectorProp::kFrame) return 0;
            break;
        case TObjectConversion::kToFrame:
            if (kind != TMangaVectorProp::kPolygon && kind != TMangaVectorProp::kFrameRect) return 0;
            break;
        case TObjectConversion::kToFrameRect:
            // The test also yields the rectangle that the second switch passes to SetFrameRect, so
            // only an upright four-corner frame gets that far.
            if (kind != TMangaVectorProp::kFrame || !GetFrameRectangle(object->points, &fx, &fy, &fw, &fh)) return 0;
            break;
    }
    const int32_t index = layer->objects.GetCurrentIndex();
    if (controller.undo) controller.undo->PushVectorObject(object, doc->GetActiveLayerIndex(), index, "Vector Convert");
    const double width = object->prop.lineWidth;
    switch (conversion) {
        case TObjectConversion::kToLine: {
            Points list;
            list.reserve(object->strokePoints.size());
            // Only the positions survive; a stroke point's further data is dropped. Turned back by
            // kToStroke, each point gets 1.0 as its third value, so any earlier variation returns
            // only through undo.
            for (const CStrokePoint& p : object->strokePoints) list.push_back({p.x, p.y});
            object->SetLine(list, false, 1.0, width);
            break;
        }
        case TObjectConversion::kToStroke: {
            std::vector<CStrokePoint> list;
            list.reserve(object->points.size());
            for (const auto& p : object->points) list.push_back({p.x, p.y, 1.0});
            object->SetStroke(list, width, object->prop.minWidthRate, true);
            break;
        }
        case TObjectConversion::kToPolygon: {
            // A copy, so that SetPolygon does not read its argument from the very list it may be
            // rebuilding.
            const Points list = object->points;
            object->SetPolygon(list, false, 1.0);
            break;
        }
        case TObjectConversion::kToFrame:
            if (kind == TMangaVectorProp::kPolygon) {
                const Points list = object->points;
                object->SetFrame(list, PaintState(controller).FillWidth);
            } else {
                // The corners follow an order GetFrameRectangle accepts: origin (10,20) with size
                // 30 by 40 gives (10,20), (40,20), (40,60), (10,60). While its points stay
                // upright, the frame can be turned back by kToFrameRect.
                const NRECT r = object->rect;
                const Points list{{double(r.x), double(r.y)},
                                  {double(r.x) + r.width, double(r.y)},
                                  {double(r.x) + r.width, double(r.y) + r.height},
                                  {double(r.x), double(r.y) + r.height}};
                object->SetFrame(list, width);
            }
            break;
        case TObjectConversion::kToFrameRect:
            object->SetFrameRect(fx, fy, fw, fh, width);
            break;
    }
    object->ResetThumbnail();
    object->UpdateThumbnail();
    doc->SetModified();
    RefreshObjectLayer(controller, layer);
    return kObjectFlagsChanged;
}

bool CmdCopyObjectImage(CMangaEvent& controller) {
    CMangaLayer* layer = ActiveVectorLayer(controller);
    if (!layer || layer->objects.CountSelected() != 1) return false;
    const CMangaVector* object = layer->objects.GetCurrent();
    if (!object || (object->prop.kind != TMangaVectorProp::kImage && object->prop.kind != TMangaVectorProp::kText))
        return false;
    // The size comes from the grid that rasterDepth selects, so the copy can be weighed before it
    // is made. A depth other than 1, 8 or 32 is measured on tiles32 but ends in the default case
    // below, with nothing copied.
    const int32_t w = object->rasterDepth == 1   ? int32_t(object->tiles1.width)
                      : object->rasterDepth == 8 ? int32_t(object->tiles8.width)
                                                 : int32_t(object->tiles32.width);
    const int32_t h = object->rasterDepth == 1   ? int32_t(object->tiles1.height)
                      : object->rasterDepth == 8 ? int32_t(object->tiles8.height)
                                                 : int32_t(object->tiles32.height);
    if (!AllowObjects(controller, TMemoryUse{ClipboardPictureBytes(w, h, object->rasterDepth)})) return false;
    switch (object->rasterDepth) {
        case 1:
            return CopyTile1ToClipboard(object->tiles1);
        case 8:
            return CopyTile8ToClipboard(object->tiles8);
        case 32:
            return CopyTile32ToClipboard(object->tiles32);
        default:
            return false;
    }
}

// Sets the distance as the layer's pending offset and lets CmdCommitMove finish it like a drag,
// with snapping off. That path rounds to whole pixels, 2.5 to 3 and -2.5 to -2, records its own
// step and clears the offsets. A layer in a group takes every layer of that group along, with all
// their objects, selected or not.
uint32_t CmdMoveObjects(CMangaEvent& controller, double dx, double dy) {
    CMangaLayer* layer = ActiveVectorLayer(controller);
    if (!layer || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
    layer->SetMoveOffset(dx, dy);
    const uint32_t flags = controller.CmdCommitMove(nullptr, false);
    if (DocumentOf(controller)) DocumentOf(controller)->SetModified();
    return flags | kObjectFlagsChanged;
}

// CmdVectorCentering records its own step and moves the visible selected objects by one shared
// distance, so their spacing stays. With a canvas 1000 wide and a mean centre of 420.4, the
// distance 79.6 is cut to 79.
uint32_t CmdCenterObjects(CMangaEvent& controller) {
    if (!ActiveVectorLayer(controller)) return 0;
    return controller.CmdVectorCentering(nullptr) | kObjectFlagsChanged;
}

uint32_t CmdMirrorObjects(CMangaEvent& controller, bool vertical) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = EditableVectorLayer(controller);
    if (!layer || layer->objects.Count() == 0 ||
        !AllowObjects(controller, LayerStepBytes(controller, *layer)))
        return 0;
    // The step keeps the whole layer as it was, so undo restores it without having to reverse the
    // flip.
    if (controller.undo)
        controller.undo->PushLayer(layer, doc->GetActiveLayerIndex(), vertical ? "Vector UpsideDown" : "Vector Mirror");
    const uint32_t flags = vertical ? controller.CmdUpsideDownLayer(nullptr) : controller.CmdMirrorLayer(nullptr);
    doc->SetModified();
    RefreshObjectLayer(controller, layer);
    return flags | kObjectFlagsChanged;
}

uint32_t CmdScaleObjects(CMangaEvent& controller, double percentX, double percentY, bool fixed) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = EditableVectorLayer(controller);
    if (!layer || layer->objects.Count() == 0) return 0;
    // Both percentages must be finite and above zero, as zero would flatten the objects and a
    // negative one would mirror them. A value of 150 reaches ScaleObjects as the factor 1.5.
    if (!std::isfinite(percentX) || !std::isfinite(percentY) || percentX <= 0 || percentY <= 0) return 0;
    if (!AllowObjects(controller, LayerStepBytes(controller, *layer))) return 0;
    if (controller.undo) controller.undo->PushLayer(layer, doc->GetActiveLayerIndex(), "Transform Vector");
    layer->ScaleObjects(percentX * 0.01, percentY * 0.01, true, fixed);
    for (int32_t i = 0; i < layer->objects.Count(); ++i) {
        if (!layer->objects.IsSelected(i)) continue;
        layer->objects.Get(i)->ResetThumbnail();
        layer->objects.Get(i)->UpdateThumbnail();
    }
    doc->SetModified();
    RefreshObjectLayer(controller, layer);
    return kObjectFlagsScaled;
}

// False means there was nothing to select and the layer was not touched. Like
// InvertObjectSelection, it records no undo step and redraws nothing itself, so the caller acts on
// the answer.
bool SelectAllObjects(CMangaLayer* layer) {
    if (!layer || !layer->IsVector() || layer->objects.Count() == 0) return false;
    layer->objects.SelectAll();
    return true;
}

bool InvertObjectSelection(CMangaLayer* layer) {
    if (!layer || !layer->IsVector() || layer->objects.Count() == 0) return false;
    layer->objects.InvertSelection();
    return true;
}

uint32_t CmdDeleteObjects(CMangaEvent& controller) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = EditableVectorLayer(controller);
    if (!layer || layer->objects.Count() == 0) return 0;
    const int32_t layerIndex = doc->GetActiveLayerIndex();
    // One selected object is recorded by itself, which keeps the step small. Any other count
    // records the whole layer, since the deletion may take objects from several places in the
    // order.
    if (layer->objects.CountSelected() == 1) {
        const int32_t index = layer->objects.GetCurrentIndex();
        CMangaVector* object = layer->objects.GetCurrent();
        if (!object || !AllowObjects(controller, controller.undo ? ObjectHeldBytes(*object) : 0)) return 0;
        if (controller.undo) controller.undo->PushVectorObjectDelete(object, layerIndex, index, "Vector (Delete)");
        layer->objects.Delete(index);
    } else {
        if (!AllowObjects(controller, LayerStepBytes(controller, *layer))) return 0;
        if (controller.undo) controller.undo->PushLayer(layer, layerIndex, "Vector (Deletes)");
        layer->DeleteSelectedObjects();
    }
    layer->MarkChanged();
    doc->SetModified();
    RefreshObjectLayer(controller, layer);
    return kObjectFlagsDeleted | kEventCanvasRedraw;
}

// Copies the current object, whatever else is selected, and puts the copy directly behind it: a
// source at index 3 gets its copy at 4.
uint32_t CmdDuplicateObject(CMangaEvent& controller) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = EditableVectorLayer(controller);
    if (!layer) return 0;
    CMangaVector* source = layer->objects.GetCurrent();
    if (!source || !AllowObjects(controller, ObjectHeldUse(*source))) return 0;
    const int32_t position = layer->objects.GetCurrentIndex() + 1;
    CMangaVector* copy = doc->InsertVectorObject(layer, position);
    if (!copy) return 0;
    // The insertion may have moved the pointers but not the objects: the source is still at
    // position - 1.
    source = layer->objects.Get(position - 1);
    if (controller.undo) controller.undo->PushVectorObjectInsert(doc->GetActiveLayerIndex(), position, "Vector (Copy)");
    copy->Assign(*source, doc);
    doc->SetModified();
    RefreshObjectLayer(controller, layer);
    return kObjectFlagsChanged | kEventLayerList | kEventNaviRedraw | kEventCanvasRedraw;
}

}  // namespace tavu
