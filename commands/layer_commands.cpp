#include "commands/layer_commands.h"

#include <algorithm>

#include "document/document_growth.h"
#include "document/effect_growth.h"
#include "document/event_flags.h"
#include "document/layer_geometry_growth.h"
#include "document/layer_memory.h"
#include "document/layer_transform.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "image/progress.h"
#include "image/progress_display.h"
#include "platform/memory_room.h"
#include "support/number_text.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

constexpr uint32_t kList = kEventLayerList;
constexpr uint32_t kNavi = kEventNaviLayout;
constexpr uint32_t kObjects = kEventObjectLayout;
constexpr uint32_t kCanvas = kEventCanvasRedraw;
constexpr uint32_t kLayerLayout = kEventLayerLayout;
// What follows a change of the stack: the list laid out again, the object window, navigator and canvas.
constexpr uint32_t kStackChanged = kList | kLayerLayout | kObjects | kNavi | kCanvas;

CMangaLayer* EditableLayerAt(const CMangaEngine* doc, int32_t index) {
    CMangaLayer* layer = doc ? doc->GetLayerAt(index) : nullptr;
    return layer && !layer->prop.locked ? layer : nullptr;
}

const char* KindCaption(uint8_t kind) {
    switch (kind) {
        case CMangaLayer::kKind1: return "Layer Add (1bpp)";
        case CMangaLayer::kKind8: return "Layer Add (8bpp)";
        case CMangaLayer::kKind32: return "Layer Add (32bpp)";
        default: return "Layer Add (Vector)";
    }
}

}  // namespace

CMangaLayer* ActiveLayerOf(const CMangaEngine* doc) { return doc ? doc->GetActiveLayer() : nullptr; }

namespace {

CGrowthCourse CopyLayerCourse(const CMangaEngine& doc) {
    // The copy with its levels, its histograms counted, and the document's copy of it as the
    // active layer.
    const CMangaLayer& layer = *doc.GetActiveLayer();
    CGrowthCourse course;
    course.Take(LayerHeldUse(layer));
    course.Hold(HistogramCountBytes(layer));
    ActiveLayerChanges(doc, ActiveCopyUseWithTiles(layer, LayerTiles(layer)), &course);
    return course;
}

}  // namespace

CMangaLayer* EditableActiveLayer(const CMangaEngine* doc) {
    CMangaLayer* layer = ActiveLayerOf(doc);
    return layer && !layer->prop.locked ? layer : nullptr;
}

uint32_t AddLayerCommand(CMangaEngine* doc, CMangaUndo* undo, CMangaView* view, uint8_t kind) {
    if (!doc || kind > CMangaLayer::kKindVector) return 0;
    // The layer is weighed as it is made, empty; what is painted on it is weighed as it is painted.
    const int64_t drawing = view && kind == CMangaLayer::kKindVector ? view->VectorLayerCacheBytes() : 0;
    if (!AllowDocumentGrowth(*doc, NewLayerCourse(*doc, kind, false, drawing))) return 0;
    int32_t index = 0;
    CMangaLayer* layer = nullptr;
    switch (kind) {
        case CMangaLayer::kKind1: layer = doc->AddLayer1(&index); break;
        case CMangaLayer::kKind8: layer = doc->AddLayer8(&index); break;
        case CMangaLayer::kKind32: layer = doc->AddLayer32(&index); break;
        default: layer = doc->AddVectorLayer(&index); break;
    }
    if (!layer) return 0;
    index = doc->GetActiveLayerIndex();
    if (undo) undo->PushLayerInsert(index, KindCaption(kind));
    if (layer->IsVector()) {
        if (view) view->RefreshViewCaches(true, 0, -1);
    } else {
        doc->SetActiveLayer(index);
    }
    // Every new layer is a change worth a question at close, the 1-bit one too.
    doc->SetModified();
    return kStackChanged;
}

uint32_t CopyLayerCommand(CMangaEngine* doc, CMangaUndo* undo) {
    if (!ActiveLayerOf(doc)) return 0;
    if (!AllowDocumentGrowth(*doc, CopyLayerCourse(*doc))) return 0;
    CWaitCursorScope wait;
    int32_t index = 0;
    if (!doc->CopyLayer(&index)) return 0;
    index = doc->GetActiveLayerIndex();
    if (undo) undo->PushLayerInsert(index, "Layer (Copy)");
    doc->SetActiveLayer(index);
    doc->SetModified();
    return kStackChanged;
}

uint32_t RasterizeLayerCommand(CMangaEngine* doc, CMangaUndo* undo) {
    CMangaLayer* source = ActiveLayerOf(doc);
    if (!source || !source->IsVector()) return 0;
    // The objects are drawn into a grid of their own first, whose tiles then become the new
    // layer's; it becomes the active one with the document's copy of it.
    if (!AllowDocumentGrowth(*doc, RasterizeLayerCourse(*doc, *source))) return 0;
    CImageTile32 grid;
    {
        CWaitCursorScope wait;
        if (!grid.Resize(doc->width, doc->height)) return 0;
        source->RenderVectorsScaled(&grid, nullptr);
    }
    // The band the objects were drawn into is a block the heap would keep once freed (its threshold
    // for mapping blocks rises to the largest freed), while the levels and the copy that follow come
    // from the tile memory: it goes back to the system before them, as the weighing counts it.
    platform::GiveHeapBack();
    int32_t index = 0;
    CMangaLayer* layer = doc->AddLayer32(&index);
    if (!layer) return 0;
    index = doc->GetActiveLayerIndex();
    if (undo) undo->PushLayerInsert(index, "Layer (Rasterize)");
    // The drawn tiles move over rather than being copied: the page is never held twice.
    if (layer->tiles32.width == grid.width && layer->tiles32.height == grid.height)
        layer->tiles32.Swap(grid);
    else
        layer->tiles32.Copy(grid);
    NotifyLayerChanged(doc, layer);
    doc->SetModified();
    return kStackChanged;
}

uint32_t DeleteLayerCommand(CMangaEngine* doc, CMangaUndo* undo) {
    CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer || doc->GetLayerCount() <= 1) return 0;
    CWaitCursorScope wait;
    const int32_t index = doc->GetActiveLayerIndex();
    // The layer is packed into the history before it goes: a layer that does not pack takes as
    // much again for a while.
    if (undo) {
        // The layer below (or, of the bottom one, above) becomes the active one, with the document's
        // copy of it.
        const CMangaLayer* next = doc->GetLayerAt(index > 0 ? index - 1 : index + 1);
        CGrowthCourse course;
        course.Take(LayerSnapshotBytes(*layer));
        course.GiveTiles(LayerHeldUse(*layer));
        course.GiveTiles(ActiveCopyUse(*doc));
        if (next) course.Take(ActiveCopyUseWithTiles(*next, LayerTiles(*next)));
        if (!AllowDocumentGrowth(*doc, course)) return 0;
    }
    if (undo) undo->PushLayerDelete(layer, index, "Layer (Delete)");
    doc->DeleteLayer(index);
    doc->InvalidateCanvas();
    doc->SetModified();
    return kStackChanged | kEventCanvasLayout;
}

bool CanToggleClipping(const CMangaEngine* doc, int32_t index) {
    const CMangaLayer* layer = doc ? doc->GetLayerAt(index) : nullptr;
    if (!layer || layer->prop.masking) return false;
    return layer->prop.clipping || doc->HasUnclippedLayerBelow(index);
}

bool CanToggleMasking(const CMangaEngine* doc, int32_t index) {
    const CMangaLayer* layer = doc ? doc->GetLayerAt(index) : nullptr;
    if (!layer || layer->prop.clipping) return false;
    return layer->prop.masking || doc->HasLayerBelow(index);
}

uint32_t ToggleClippingCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index) {
    CMangaLayer* layer = EditableLayerAt(doc, index);
    if (!layer || !CanToggleClipping(doc, index)) return 0;
    if (undo) undo->PushLayerProp(index, layer->prop, "Clipping");
    layer->prop.clipping = !layer->prop.clipping;
    doc->InvalidateCanvas();
    doc->SetModified();
    return kList | kNavi | kCanvas;
}

uint32_t ToggleMaskCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index, bool inverse) {
    CMangaLayer* layer = EditableLayerAt(doc, index);
    if (!layer || !CanToggleMasking(doc, index)) return 0;
    if (undo) undo->PushLayerProp(index, layer->prop, "Mask");
    TMangaLayerProp& p = layer->prop;
    const int32_t wanted = inverse ? 1 : 0;
    if (!p.masking) {
        p.masking = true;
        p.maskingType = wanted;
    } else if (p.maskingType == wanted) {
        p.masking = false;
    } else {
        p.maskingType = wanted;
    }
    doc->InvalidateCanvas();
    doc->SetModified();
    return kList | kNavi | kCanvas;
}

uint32_t ToggleLinkCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index) {
    if (!doc || !doc->GetLayerAt(index) || !doc->GetActiveLayer() || index == doc->GetActiveLayerIndex()) return 0;
    if (undo) undo->PushLayerLinks(doc, "Link");
    doc->ToggleLayerLink(index);
    doc->SetModified();
    return kList | kObjects;
}

uint32_t MoveLayerCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t from, int32_t to) {
    if (!doc || from == to || !doc->GetLayerAt(from) || !doc->GetLayerAt(to)) return 0;
    CWaitCursorScope wait;
    if (undo) undo->PushLayerMove(to, from, "Layer (Insert)");
    doc->layers.MoveItem(to, from);
    doc->SetActiveLayer(to);
    doc->InvalidateCanvas();
    doc->SetModified();
    return kList | kNavi | kCanvas;
}

uint32_t SetLayerOpacityCommand(CMangaEngine* doc, CMangaUndo* undo, uint8_t alpha) {
    CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer) return 0;
    CWaitCursorScope wait;
    if (undo) undo->PushLayerProp(doc->GetActiveLayerIndex(), layer->prop, "Layer Property (Opacity)");
    layer->prop.alpha = alpha;
    doc->InvalidateCanvas();
    doc->SetModified();
    return kList | kNavi | kCanvas;
}

uint32_t SetLayerModeCommand(CMangaEngine* doc, CMangaUndo* undo, uint8_t mode) {
    CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer || mode > 3) return 0;
    CWaitCursorScope wait;
    if (undo) undo->PushLayerProp(doc->GetActiveLayerIndex(), layer->prop, "Layer Property (Mode)");
    layer->prop.mode = mode;
    doc->InvalidateCanvas();
    doc->SetModified();
    return kList | kNavi | kCanvas;
}

uint32_t SetLayerLockCommand(CMangaEngine* doc, bool locked) {
    CMangaLayer* layer = ActiveLayerOf(doc);
    if (!layer || layer->prop.locked == locked) return 0;
    layer->prop.locked = locked;
    doc->modified = true;
    return kList;
}

uint32_t SetLayerProtectCommand(CMangaEngine* doc, bool protect) {
    CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer || layer->kind != CMangaLayer::kKind32 || layer->prop.protectAlpha == protect) return 0;
    layer->prop.protectAlpha = protect;
    doc->modified = true;
    return 0;
}

bool CanConvertLayer(const CMangaEngine* doc, TLayerConversion what) {
    const CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer) return false;
    switch (layer->kind) {
        case CMangaLayer::kKind1: return what == TLayerConversion::To8 || what == TLayerConversion::To32;
        case CMangaLayer::kKind8:
            return what == TLayerConversion::To1 || what == TLayerConversion::To32 ||
                   (what == TLayerConversion::FixHalftone && layer->prop.halftoneType != 0);
        case CMangaLayer::kKind32:
            return what == TLayerConversion::To1 || what == TLayerConversion::To8 ||
                   what == TLayerConversion::Opaque || what == TLayerConversion::Line;
        default: return false;
    }
}

namespace {

// What a conversion of the layer holds: the layer's snapshot in the history, its pixels made anew at
// the depth they take beside the old ones (or the tiles it lacks, for the conversions that paint
// the whole layer in place), the old pixels and levels given up, the new levels, and the document's
// copy of the layer made again.
CGrowthCourse ConversionCourse(const CMangaEngine& doc, const CMangaLayer& layer, CMangaUndo* undo,
                               TLayerConversion what) {
    CGrowthCourse course;
    if (undo) course.Take(LayerSnapshotBytes(layer));
    uint8_t kind = layer.kind;
    if (what == TLayerConversion::To1) kind = CMangaLayer::kKind1;
    if (what == TLayerConversion::To8) kind = CMangaLayer::kKind8;
    if (what == TLayerConversion::To32) kind = CMangaLayer::kKind32;
    const bool everyTile = what == TLayerConversion::Opaque || what == TLayerConversion::Line;
    const TMemoryUse before = LayerHeldUse(layer), after = LayerUseAs(layer, kind, everyTile);
    if (kind == layer.kind) {
        // Painted in place: only the tiles it lacked are made; a screen fixed in the pixels gives
        // up its dots.
        course.Take(after - before);
        if (what == TLayerConversion::FixHalftone)
            course.GiveTiles(TileGridUse(1, layer.GetWidth(), layer.GetHeight(), LayerTiles(layer), true));
    } else {
        const TMemoryUse pixels = TileGridUse(BitsOfLayerKind(kind), layer.GetWidth(), layer.GetHeight(),
                                              LayerTiles(layer), false);
        // A screen's dots stay with the layer at every depth, ready for it to be made 8-bit again:
        // only the pixels and their levels are given back. Made 1-bit, the layer draws its pixels
        // in the grid that held the dots, which go back first; their levels become the pixels'.
        const bool screened = layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0;
        const TMemoryUse dots =
            screened ? TileGridUse(1, layer.GetWidth(), layer.GetHeight(), LayerTiles(layer), true) : TMemoryUse{};
        const bool intoDots = screened && kind == CMangaLayer::kKind1;
        if (intoDots)
            course.GiveTiles(TileGridUse(1, layer.GetWidth(), layer.GetHeight(), LayerTiles(layer), false));
        course.Take(pixels);
        course.GiveTiles(before - dots, LayerTileBlocks(layer));
        if (!intoDots) course.Take(after - pixels);
    }
    course.GiveTiles(ActiveCopyUse(doc), ActiveCopyTileBlocks(doc));
    course.Take(ActiveCopyUseAs(layer, kind, everyTile));
    // The progress window, the first time it shows, keeps what it made for good.
    course.Take(TMemoryUse{ProgressFirstShowBytes()});
    return course;
}

}  // namespace

uint32_t ConvertLayerCommand(CMangaEngine* doc, CMangaUndo* undo, TLayerConversion what, bool applyColor,
                             uint32_t lineColour) {
    if (!CanConvertLayer(doc, what)) return 0;
    if (!AllowDocumentGrowth(*doc, ConversionCourse(*doc, *doc->GetActiveLayer(), undo, what))) return 0;
    static const char* const kCaptions[] = {"Layer (to 1bpp)", "Layer (to 8bpp)", "Layer (to 32bpp)",
                                            "Layer (fix)",     "Layer (Opaque)",  "Layer (Line)"};
    CWaitCursorScope wait;
    CProgressScope progress(false);
    const int32_t index = doc->GetActiveLayerIndex();
    if (undo) undo->PushLayer(doc->GetActiveLayer(), index, kCaptions[int(what)]);
    const TProgressCallback callback = GetProgramProgress();
    switch (what) {
        case TLayerConversion::To1: doc->ConvertLayerTo1(callback); break;
        case TLayerConversion::To8: doc->ConvertLayerTo8(applyColor, callback); break;
        case TLayerConversion::To32: doc->ConvertLayerTo32(callback); break;
        case TLayerConversion::FixHalftone: doc->FixLayerHalftone(callback); break;
        case TLayerConversion::Opaque: doc->MakeLayerOpaque(callback); break;
        case TLayerConversion::Line: doc->ConvertLayerToLine(lineColour, callback); break;
    }
    doc->InvalidateCanvas();
    doc->SetModified();
    return kStackChanged | kEventCanvasLayout;
}

uint32_t ResampleLayerCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t w, int32_t h,
                              TProgressCallback progress) {
    CMangaLayer* layer = EditableActiveLayer(doc);
    if (!layer) return 0;
    const int32_t w0 = layer->GetWidth(), h0 = layer->GetHeight();
    if ((w == w0 && h == h0) || w0 <= 0 || h0 <= 0) return 0;
    // The layer packed into the history, and its pixels scaled into a grid of the new size beside
    // them.
    if (!AllowDocumentGrowth(*doc, LayerScaleCourse(*doc, *layer, w, h, undo ? LayerSnapshotBytes(*layer) : 0)))
        return 0;
    if (undo) undo->PushLayer(layer, doc->GetActiveLayerIndex(), "Layer (Resize)");
    ResampleLayer(layer, double(w) / w0, double(h) / h0, false, progress);
    NotifyLayerChanged(doc, layer);
    doc->SetModified();
    return kStackChanged;
}

namespace {

// What merging the active layer into the one below holds: both layers packed into the history, the
// tiles the lower layer takes where the upper one has pixels, the upper layer given up, and the
// document's copy of the active layer made of the merged one (whose histograms the main window's
// timer counts later).
CGrowthCourse MergeCourse(const CMangaEngine& doc, const CMangaLayer& upper, const CMangaLayer& lower,
                          const CMangaUndo* undo) {
    CGrowthCourse course;
    if (undo) course.Take(LayerSnapshotBytes(upper) + LayerSnapshotBytes(lower));
    const int64_t tiles = std::min(LayerTiles(lower) + LayerTiles(upper), LayerTileSlots(lower));
    course.Take(LayerUseWithTiles(lower, tiles) - LayerHeldUse(lower));
    course.GiveTiles(LayerHeldUse(upper));
    course.GiveTiles(ActiveCopyUse(doc));
    course.Take(ActiveCopyUseWithTiles(lower, tiles));
    return course;
}

}  // namespace

uint32_t MergeDownCommand(CMangaEngine* doc, CMangaUndo* undo, bool withColour) {
    if (!doc || !doc->CanMergeDown()) return 0;
    const int32_t i = doc->GetActiveLayerIndex();
    if (!AllowDocumentGrowth(*doc, MergeCourse(*doc, *doc->GetLayerAt(i), *doc->GetLayerAt(i - 1), undo)))
        return 0;
    CWaitCursorScope wait;
    withColour = withColour && doc->CanMergeDownWithColor();
    if (undo) undo->PushLayerMerge(doc->GetLayerAt(i), i, doc->GetLayerAt(i - 1), i - 1, withColour, "Layer (Combine)");
    if (withColour)
        doc->MergeDownWithColor(i);
    else
        doc->MergeDown(i);
    doc->InvalidateCanvas();
    doc->SetModified();
    return kStackChanged | kEventCanvasLayout;
}

uint32_t SetLayerColorCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index, uint32_t colour) {
    CMangaLayer* layer = EditableLayerAt(doc, index);
    if (!layer || layer->kind > CMangaLayer::kKind8) return 0;
    if (undo) undo->PushLayerProp(index, layer->prop, "LayerColor");
    layer->prop.color = colour;
    doc->InvalidateCanvas();
    doc->SetModified();
    return kList | kNavi | kCanvas;
}

uint32_t CommitLayerPropertiesCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index,
                                      const TMangaLayerProp& before, const std::string& caption,
                                      uint8_t halftoneType, int32_t halftoneLine, bool halftoneValid) {
    CMangaLayer* layer = doc ? doc->GetLayerAt(index) : nullptr;
    if (!layer) return 0;
    const bool newScreen = halftoneValid && layer->kind == CMangaLayer::kKind8 &&
                           (halftoneType != before.halftoneType || halftoneLine != before.halftoneLine);
    // A screen made anew lays its dots over every tile of the layer, with their levels; refused,
    // the layer keeps the properties it had before the dialog.
    if (newScreen && halftoneType != 0) {
        const int64_t tiles = layer->tiles8.CountTiles();
        CGrowthCourse course;
        course.Take(TileGridUse(1, layer->tiles8.width, layer->tiles8.height, tiles, true));
        if (!AllowDocumentGrowth(*doc, course)) {
            layer->prop = before;
            return 0;
        }
    }
    CWaitCursorScope wait;
    if (undo) undo->PushLayerProp(index, before, caption);
    if (newScreen) {
        layer->SetHalftone(halftoneType, halftoneLine, true);
        layer->UpdateHalftoneTiles();
    }
    doc->InvalidateCanvas();
    doc->SetModified();
    return kStackChanged;
}

std::string FormatOpacity(uint8_t alpha) {
    const double percent = alpha * (1.0 / 255) * 100;
    return IntToString(int32_t(percent)) + "%";
}

}  // namespace tavu
