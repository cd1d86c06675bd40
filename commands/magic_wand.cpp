// The magic wand: the connected region of matching colour around a click, found in a private mask
// (from the combined image or the active layer), optionally grown and edge-softened, then put into
// the active selection by the combine mode.
#include "commands/command_context.h"
#include "commands/selection_growth.h"
#include "document/composite_flood_fill.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "image/flood_fill.h"
#include "image/mask_edge_ramps.h"
#include "image/mask_morphology.h"
#include "image/progress_display.h"
#include "image/tile_blit.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

const char* const kCaptions[3] = {"Select (Auto)", "Select (+Auto)", "Select (-Auto)"};

// The region into t, in the reference's own coordinates (offset by *ox, *oy from the canvas).
bool FindRegion(CMangaEngine* doc, CMangaLayer* layer, const CMangaControl& options, CImageTile8* t, int32_t x,
                int32_t y, int32_t* ox, int32_t* oy, TProgressCallback progress) {
    *ox = *oy = 0;
    if (options.SelectWandType == 0 || !layer) {
        t->Resize(doc->width, doc->height);
        const bool ok =
            FloodFillComposite(doc, t, x, y, 255, options.SelectWandThreshold, options.SelectWandRef, nullptr, progress);
        doc->ReleaseCaches();
        return ok;
    }
    *ox = layer->prop.ofsx;
    *oy = layer->prop.ofsy;
    const int32_t lx = x - *ox, ly = y - *oy;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            t->Resize(int32_t(layer->tiles32.width), int32_t(layer->tiles32.height));
            return FloodFill32(layer->tiles32, t, lx, ly, 255, options.SelectWandThreshold, nullptr, progress);
        case CMangaLayer::kKind8:
            t->Resize(int32_t(layer->tiles8.width), int32_t(layer->tiles8.height));
            return FloodFillExact8(layer->tiles8, t, lx, ly, 255, nullptr, progress);
        case CMangaLayer::kKind1:
            t->Resize(int32_t(layer->tiles1.width), int32_t(layer->tiles1.height));
            return FloodFillExact1(layer->tiles1, t, lx, ly, 255, nullptr, progress);
        default: {
            // A vector layer's objects as they are drawn; its offset is that of the canvas.
            *ox = *oy = 0;
            CImageTile32 drawn;
            drawn.Resize(doc->width, doc->height);
            layer->RenderVectorsScaled(&drawn, progress);
            t->Resize(doc->width, doc->height);
            return FloodFillExact32(drawn, t, x, y, 255, nullptr, progress);
        }
    }
}

}  // namespace

void CMangaEvent::CmdSelectAuto(platform::HWND, int32_t x, int32_t y, uint8_t mode, int32_t extend,
                                TProgressCallback progress) {
    if (IsDocumentBusy()) return;
    CBusyScope busy;
    CMangaEngine* doc = DocumentOf(*this);
    if (!doc) return;
    static const CMangaControl defaults;
    const CMangaControl& options = control ? *control : defaults;
    CMangaLayer* layer = doc->GetActiveLayer();
    CMangaSelect* select = doc->GetActiveSelect();
    if (!select) return;
    if (mode > 2) mode = 0;
    CImageTile8 t;
    CProgressScope display(true);
    int32_t ox, oy;
    bool ok = FindRegion(doc, layer, options, &t, x, y, &ox, &oy, progress);
    if (extend != 0) ok = DilateMask(&t, extend, progress);
    if (!ok) return;  // outside the reference, or cancelled: the selection stays

    ProgressPump();
    if (options.SelectWandAA) AntialiasMaskEdges(&t, t.GetTileBounds());
    CWaitCursorScope wait;
    const NRECT b = t.GetTileBounds();
    const NRECT bc(b.x + ox, b.y + oy, b.width, b.height);
    const NRECT whole(0, 0, int32_t(select->mask.width), int32_t(select->mask.height));
    // The region's tiles join the mask's, or take their place; cutting adds none.
    const int64_t tiles = mode == 0 ? t.CountTiles()
                          : mode == 1 ? select->mask.CountTiles() + t.CountTiles()
                                      : select->mask.CountTiles();
    if (!AllowSelectionStep(*this, *select, mode == 0 ? whole : bc, tiles)) return;
    if (undo)
        undo->PushSelection(&select->mask, mode == 0 ? whole : bc, doc->GetActiveSelectIndex(), select->shapeKind,
                            kCaptions[mode]);
    select->shapeKind = CMangaSelect::kShapeOther;
    TBltInfo8 op;
    op.mode = mode == 2 ? 7 : 6;
    if (mode == 0) select->mask.DeleteTiles();
    if (!b.IsEmpty()) BltTileRect8ToTile8(&select->mask, op, bc.x, bc.y, &t, b.x, b.y, b.width, b.height);
    if (mode == 0)
        NotifySelectionChanged(doc, select, bc.x, bc.y, bc.width, bc.height);
    else
        NotifySelectionRectChanged(doc, select, bc.x, bc.y, bc.width, bc.height);
    select->ants.Build(select->mask);
}

}  // namespace tavu
