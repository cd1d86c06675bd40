// Moving the selection's mask by whole pixels; the layers stay as they are. What moves past the
// canvas edge is dropped; undo brings it back.
#include "commands/command_context.h"
#include "commands/selection_growth.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "image/tile_blit.h"
#include "widgets/wait_cursor.h"

namespace tavu {

void CMangaEvent::CmdSelectMove(platform::HWND window, int32_t dx, int32_t dy) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (!select) return;
    CWaitCursorScope wait;
    const int32_t W = int32_t(select->mask.width), H = int32_t(select->mask.height);
    // The mask's tiles land on those the moved extent meets; a copy of the mask is held meanwhile.
    NRECT moved = select->mask.GetTileBounds();
    moved.x += dx;
    moved.y += dy;
    const int64_t held = select->mask.CountTiles();
    if (!AllowSelectionStep(*this, *select, NRECT(0, 0, doc->width, doc->height), TilesMet(moved, W, H),
                            TileGridUse(8, W, H, held, false)))
        return;
    if (undo)
        undo->PushSelection(&select->mask, NRECT(0, 0, doc->width, doc->height), doc->GetActiveSelectIndex(),
                            select->shapeKind, "Select (Move)");
    CImageTile8 copy;
    if (!copy.Copy(select->mask)) return;
    select->mask.DeleteTiles();
    TBltInfo8 op;
    op.mode = 2;
    BltTileRect8ToTile8(&select->mask, op, dx, dy, &copy, 0, 0, W, H);
    select->mask.ReleaseEmptyTiles();
    select->ants.Build(select->mask);
    // A moved whole-canvas selection no longer covers the canvas: undo steps recorded after this
    // must store it as the mask it is, not refill the canvas.
    if ((dx != 0 || dy != 0) && select->shapeKind == CMangaSelect::kShapeAll)
        select->shapeKind = CMangaSelect::kShapeOther;
    const NRECT b = select->mask.GetTileBounds();
    NotifySelectionChanged(doc, select, b.x, b.y, b.width, b.height);
    CMangaView::Redraw(view, window, true, false, false);
}

}  // namespace tavu
