// The Edit menu's document-wide commands. Each records the whole document under its caption before
// it changes anything (a resolution alone records only the two resolutions), and ends with the
// refresh of the view, the window and the panels.
#include "commands/canvas_commands.h"

#include <string>

#include "commands/canvas_dialogs.h"
#include "commands/command_context.h"
#include "commands/command_host.h"
#include "document/canvas_growth.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "image/blt_info.h"
#include "image/progress_display.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// The dialogs' pixel sizes as a canvas size: rounded half away from zero, then clamped.
void RoundCanvasSize(double width, double height, int32_t* w, int32_t* h) {
    *w = int32_t(RoundHalfAway(width < -1e9 ? -1e9 : width > 1e9 ? 1e9 : width));
    *h = int32_t(RoundHalfAway(height < -1e9 ? -1e9 : height > 1e9 ? 1e9 : height));
    ClampCanvasSize(*w, *h);
}

// The enlargement question when the new area is larger; true when the work may go on.
bool ConfirmEnlargement(CCommandHost& host, const CMangaEngine* doc, int32_t w, int32_t h) {
    if (int64_t(w) * h <= int64_t(doc->width) * doc->height) return true;
    const std::string text = GetMessageText(102) + "\n\n" + std::to_string(w) + " px * " + std::to_string(h) + " px";
    return ShowMessageBox(host.GetActiveWindow(), text, kMessageIconInformation, kMessageButtonsOkCancel) ==
           kMessageAnswerOk;
}

// The switch that lets the canvas draw the selection's outline.
void SetAnts(CMangaEngine* doc, bool on) {
    if (doc->system) doc->system->selectOutline = on ? 1 : 0;
}

// The undo step of a change of the canvas, recorded only when the document will fit the memory the
// program can still have as it goes through the change, with the step's snapshot of the whole
// document as the history will keep it (weighed before it is packed: a page that does not compress
// packs to as much as the page, a flat one to almost nothing); otherwise false, the user told,
// nothing changed.
bool RecordCanvasChange(CMangaEvent& controller, CMangaEngine* doc, const TCanvasChange& change,
                        const char* caption) {
    if (!AllowCanvasGrowth(*doc, change, controller.undo ? DocumentSnapshotBytes(*doc) : 0)) return false;
    if (controller.undo) controller.undo->PushDocument(doc, caption);
    return true;
}

}  // namespace

bool CanDeleteDraftLayers(const CMangaEngine* doc) {
    if (!doc) return false;
    bool draft = false, plain = false;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) (doc->GetLayerAt(i)->prop.draft ? draft : plain) = true;
    return draft && plain;
}

bool CanDeleteDraftLayers() {
    CMangaEvent* c = ActiveCommandController();
    return c && CanDeleteDraftLayers(DocumentOf(*c));
}

void RefreshAfterDocumentChange(CCommandHost& host, CMangaEvent& controller, bool center) {
    CMangaEngine* doc = DocumentOf(controller);
    if (controller.view) {
        controller.view->RefreshViewCaches(true, 0, -1);
        if (center) controller.view->CenterDocument();
    }
    host.LayoutDocumentWindow();
    if (doc) doc->SetModified();
    host.RefreshPanels(kPanelNaviResize | kPanelLayerUpdate | kPanelLayerResize | kPanelObjectResize);
}

void ApplyResolution(CCommandHost& host, CMangaEvent& controller, double width, double height, int32_t dpi) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return;
    int32_t w, h;
    RoundCanvasSize(width, height, &w, &h);
    const bool declined = !ConfirmEnlargement(host, doc, w, h);
    if ((w != doc->width || h != doc->height) && !declined) {
        {
            CWaitCursorScope wait;
            if (!RecordCanvasChange(controller, doc, ResampledCanvas(w, h), "Resolution")) return;
            doc->SetDpi(dpi);
        }
        {
            CProgressScope progress(false);
            doc->ResampleCanvas(w, h, GetProgramProgress());
        }
        if (controller.view) {
            controller.view->RefreshViewCaches(true, 0, -1);
            controller.view->CenterDocument();
        }
        host.LayoutDocumentWindow();
        host.RefreshPanels(kPanelNaviResize | kPanelLayerResize);
    } else if (dpi != doc->GetDpi()) {
        CWaitCursorScope wait;
        if (controller.undo) {
            // Text laid out again at the new resolution may come out otherwise without its fonts:
            // the whole document is kept.
            if (!host.HasMissingFonts(doc)) {
                controller.undo->PushDpi(doc->GetDpi(), dpi, "dpi");
            } else {
                if (!AllowDocumentGrowth(*doc, DocumentSnapshotBytes(*doc), 0)) return;
                controller.undo->PushDocument(doc, "dpi*");
            }
        }
        doc->SetDpi(dpi);
        doc->RefreshResolutionDependents();
        host.LayoutDocumentWindow();
    }
    doc->SetModified();
    host.RefreshPanels(kPanelNaviUpdate | kPanelDitherStyle | kPanelObjectResize);
}

void ApplyCanvasSize(CCommandHost& host, CMangaEvent& controller, double width, double height, int32_t anchor) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return;
    int32_t w, h;
    RoundCanvasSize(width, height, &w, &h);
    if (w == doc->width && h == doc->height) return;
    if (!ConfirmEnlargement(host, doc, w, h)) return;
    {
        CWaitCursorScope wait;
        int32_t dx = 0, dy = 0;
        doc->GetAnchorOffset(w, h, anchor, &dx, &dy);
        if (!RecordCanvasChange(controller, doc, ReframedCanvas(NRECT(dx, dy, w, h)), "Resize")) return;
    }
    {
        CProgressScope progress(false);
        doc->ResizeCanvasAnchored(w, h, anchor, GetProgramProgress());
    }
    if (controller.view) {
        controller.view->RefreshViewCaches(true, 0, -1);
        controller.view->CenterDocument();
    }
    host.LayoutDocumentWindow();
    doc->SetModified();
    host.RefreshPanels(kPanelNaviResize | kPanelLayerResize);
}

void TrimDocument(CCommandHost& host, CMangaEvent& controller) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    // Nothing selected (the menu item is disabled then): no step that would change nothing.
    if (!select || select->mask.GetPixelBounds().IsEmpty() || IsDocumentBusy()) return;
    {
        CWaitCursorScope wait;
        const NRECT b = select->mask.GetPixelBounds();
        if (!RecordCanvasChange(controller, doc, ReframedCanvas(b), "Trimming")) return;
    }
    CProgressScope progress(false);
    SetAnts(doc, false);
    controller.TrimToSelection(nullptr, GetProgramProgress());
    RefreshAfterDocumentChange(host, controller, true);
    SetAnts(doc, true);
}

namespace {

// The flattened document into out: the whole canvas, or the selection's pixel bounds faded by
// the mask (fadeMode lowers each value by 255 - mask).
template <class Grid, class Info, class Flatten, class Copy, class Fade>
void RasterizeInto(CMangaEngine* doc, CMangaSelect* select, Grid* out,
                   int fadeMode, Flatten flatten, Copy copy, Fade fade) {
    if (!select) {
        out->Resize(doc->width, doc->height);
        flatten(out, 0, doc->height);
        return;
    }
    const NRECT b = select->mask.GetPixelBounds();
    Grid whole;
    whole.Resize(doc->width, doc->height);
    flatten(&whole, b.y, b.height);
    out->Resize(b.width, b.height);
    Info info;
    info.mode = 0;
    copy(out, info, -b.x, -b.y, &whole, 0, 0, int32_t(whole.width), int32_t(whole.height));
    info.mode = int8_t(fadeMode);
    fade(info, out, -b.x, -b.y, &select->mask);
}

}  // namespace

int32_t RasterizeWithOptions(CMangaEngine* doc, int32_t depthItem, bool monoColors, bool ignoreHalftone,
                             CImageTile32* image32, CImageTile8* image8) {
    if (!doc) return -1;
    CProgressScope progress(false);
    TCompositeOptions options;
    options.background = 0;
    options.monoColors = monoColors;
    options.ignoreHalftone = ignoreHalftone;
    CMangaSelect* select = doc->GetActiveSelect();
    if (select && !select->mask.HasTiles()) select = nullptr;
    if (depthItem == 0) {
        RasterizeInto<CImageTile32, TBltInfo32>(
            doc, select, image32, 22,
            [&](CImageTile32* g, int32_t y, int32_t h) { doc->FlattenToTiles32(g, options, y, h, GetProgramProgress()); },
            BltTileRect32ToTile32, BltTile8ToTile32);
        return 32;
    }
    RasterizeInto<CImageTile8, TBltInfo8>(
        doc, select, image8, 11,
        [&](CImageTile8* g, int32_t y, int32_t h) { doc->FlattenToTiles8(g, options, y, h, GetProgramProgress()); },
        BltTileRect8ToTile8, BltTile8ToTile8Tracked);
    return 8;
}

namespace {

// The picture a flattening makes: the canvas, or the selection's pixel bounds.
NRECT RasterBounds(const CMangaEngine& doc) {
    const CMangaSelect* select = doc.GetActiveSelect();
    if (select && select->mask.HasTiles()) return select->mask.GetPixelBounds();
    return NRECT(0, 0, doc.width, doc.height);
}

// What flattening the document into a picture of the depth holds: the band the layers are composed
// into, whose tiles come first, and the picture, every tile of it, made beside it; for a selection
// the whole canvas is flattened first and given back once the selected part is copied out of it.
// Answers the picture.
TMemoryUse RasterUse(const CMangaEngine& doc, int32_t depth, const NRECT& b, CGrowthCourse* course) {
    const int bits = depth == 32 ? 32 : 8;
    const TMemoryUse band = FlattenBandUse(doc);
    const TMemoryUse picture = TileGridUse(bits, b.width, b.height, TileGridSlots(b.width, b.height), false);
    course->Take(band);
    if (b.width != doc.width || b.height != doc.height) {
        const TMemoryUse whole = TileGridUse(bits, doc.width, doc.height, TileGridSlots(doc.width, doc.height), false);
        course->Take(whole);
        course->GiveTiles(band);
        course->Take(picture);
        course->GiveTiles(whole);
    } else {
        course->Take(picture);
        course->GiveTiles(band);
    }
    return picture;
}

}  // namespace

int32_t RasterizeDocument(CImageTile32* image32, CImageTile8* image8, int32_t* dpi, const TRasterUse& after) {
    CMangaEvent* c = ActiveCommandController();
    CMangaEngine* doc = c ? DocumentOf(*c) : nullptr;
    if (!doc) return -1;
    if (dpi) *dpi = doc->GetDpi();
    TFormRasterizeOption& form = RasterizeOptionForm();
    form.Prepare(doc->GetRequiredDepth(), doc->HasHalftoneLayer(), doc->HasColoredMonoLayer());
    if (form.ShowModal() != platform::mrOk || !(c = ActiveCommandController()) || DocumentOf(*c) != doc)
        return -1;
    const int32_t depth = form.DepthItem() == 0 ? 32 : 8;
    const NRECT b = RasterBounds(*doc);
    CGrowthCourse course;
    const TMemoryUse picture = RasterUse(*doc, depth, b, &course);
    if (after) after(depth, b.width, b.height, &course);
    course.GiveTiles(picture);
    if (!AllowDocumentGrowth(*doc, course)) return -1;
    return RasterizeWithOptions(doc, form.DepthItem(), form.ForceColor(), form.IgnoreHalftone(), image32, image8);
}

int32_t RasterizeDocument(CImageTile32* image32, CImageTile8* image8, int32_t* dpi) {
    return RasterizeDocument(image32, image8, dpi, nullptr);
}

namespace {

// Every layer of the document with its tiles, and the document's copy of the active one.
TMemoryUse LayersUse(const CMangaEngine& doc) {
    TMemoryUse use = ActiveCopyUse(doc);
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = doc.GetLayerAt(i)) use += LayerHeldUse(*layer);
    return use;
}

// What replacing every layer of the document by one of the picture holds: the document's snapshot
// in the history, and the layer made of the picture with the document's copy of it, the old layers
// given up as the document is made new.
void CombineCourse(CMangaEvent& controller, const CMangaEngine& doc, int32_t depth, int64_t width,
                   int64_t height, int64_t tiles, CGrowthCourse* course) {
    if (controller.undo) course->Take(DocumentSnapshotBytes(doc));
    course->GiveTiles(LayersUse(doc));
    const uint8_t kind = depth == 32 ? CMangaLayer::kKind32 : CMangaLayer::kKind8;
    course->Take(RasterLayerUse(kind, width, height, tiles) + ActiveLayerCopyUse(kind, width, height, tiles));
    course->Hold(LayerHistogramBytes(kind, tiles, TileGridSlots(width, height)));
}

// The combining once weighed.
void CombineWeighed(CCommandHost& host, CMangaEvent& controller, int32_t depth, const CImageTile32& image32,
                    const CImageTile8& image8) {
    CMangaEngine* doc = DocumentOf(controller);
    CWaitCursorScope wait;
    if (controller.undo) controller.undo->PushDocument(doc, "Combine Layers");
    SetAnts(doc, false);
    const int32_t dpi = doc->GetDpi();
    if (depth == 32)
        doc->NewFromTiles32(image32);
    else
        doc->NewFromTiles8(image8);
    doc->SetDpi(dpi);
    RefreshAfterDocumentChange(host, controller, false);
    SetAnts(doc, true);
}

}  // namespace

void CombineLayers(CCommandHost& host, CMangaEvent& controller, int32_t depth, const CImageTile32& image32,
                   const CImageTile8& image8) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc || (depth != 32 && depth != 8)) return;
    const int64_t w = depth == 32 ? image32.width : image8.width,
                  h = depth == 32 ? image32.height : image8.height;
    CGrowthCourse course;
    CombineCourse(controller, *doc, depth, w, h, depth == 32 ? image32.CountTiles() : image8.CountTiles(),
                  &course);
    if (AllowDocumentGrowth(*doc, course)) CombineWeighed(host, controller, depth, image32, image8);
}

namespace {

// What deleting the draft layers holds: the whole document kept by the step, the draft layers
// given up, and the document's copy of the top layer left, which becomes the active one.
CGrowthCourse DraftDeleteCourse(const CMangaEngine& doc) {
    CGrowthCourse course;
    course.Take(DocumentSnapshotBytes(doc));
    const CMangaLayer* top = nullptr;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        if (!layer) continue;
        if (layer->prop.draft)
            course.GiveTiles(LayerHeldUse(*layer));
        else
            top = layer;
    }
    course.GiveTiles(ActiveCopyUse(doc));
    if (top) course.Take(ActiveCopyUseWithTiles(*top, LayerTiles(*top)));
    return course;
}

}  // namespace

void DeleteDraftLayers(CCommandHost& host, CMangaEvent& controller) {
    CMangaEngine* doc = DocumentOf(controller);
    if (!doc) return;
    {
        CWaitCursorScope wait;
        if (controller.undo && !AllowDocumentGrowth(*doc, DraftDeleteCourse(*doc))) return;
        if (controller.undo) controller.undo->PushDocument(doc, "Delete Draft");
    }
    CProgressScope progress(false);
    SetAnts(doc, false);
    for (int32_t i = 0; i < doc->GetLayerCount();) {
        if (doc->GetLayerAt(i)->prop.draft) {
            doc->DeleteLayer(i);
            i = 0;
        } else {
            ++i;
        }
    }
    doc->SetActiveLayer(doc->GetLayerCount() - 1);
    RefreshAfterDocumentChange(host, controller, false);
    SetAnts(doc, true);
}

void CmdChangeResolution() {
    CCommandHost* host = GetCommandHost();
    const CActiveWindowMark window;
    CMangaEvent* c = window.Controller();
    CMangaEngine* doc = c ? DocumentOf(*c) : nullptr;
    if (!doc) return;
    TFormResample& form = ResampleForm();
    form.PrepareForDocument(*doc, GetMessageText(25));
    if (form.ShowModal() != platform::mrOk || !(c = window.Controller())) return;
    ApplyResolution(*host, *c, form.size.widthPixels, form.size.heightPixels, form.GetDpi());
}

void CmdResizeCanvas() {
    CCommandHost* host = GetCommandHost();
    const CActiveWindowMark window;
    CMangaEvent* c = window.Controller();
    CMangaEngine* doc = c ? DocumentOf(*c) : nullptr;
    if (!doc) return;
    TFormResize2& form = Resize2Form();
    form.PrepareForDocument(*doc, GetMessageText(24));
    if (form.ShowModal() != platform::mrOk || !(c = window.Controller())) return;
    ApplyCanvasSize(*host, *c, form.size.widthPixels, form.size.heightPixels, form.anchor);
}

void CmdTrimming() {
    CMangaEvent* c = ActiveCommandController();
    if (c) TrimDocument(*GetCommandHost(), *c);
}

void CmdCombineLayers() {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    CImageTile32 image32;
    CImageTile8 image8;
    // Weighed with the picture whole: what the combining holds beside it.
    const int32_t depth = RasterizeDocument(
        &image32, &image8, nullptr, [c](int32_t d, int64_t w, int64_t h, CGrowthCourse* course) {
            CombineCourse(*c, *DocumentOf(*c), d, w, h, TileGridSlots(w, h), course);
        });
    if (depth != -1) CombineWeighed(*GetCommandHost(), *c, depth, image32, image8);
}

void CmdDeleteDraftLayers() {
    CMangaEvent* c = ActiveCommandController();
    if (c) DeleteDraftLayers(*GetCommandHost(), *c);
}

}  // namespace tavu
