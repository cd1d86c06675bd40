// The colour-range selection (picks gather into the document's range mask; Select (Range) makes
// that mask the selection) and trimming the document to the selected pixels.
#include "commands/command_context.h"
#include "commands/selection_growth.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/event_flags.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "image/pixel_value.h"
#include "support/key_down.h"

namespace tavu {

void CMangaEvent::PickColorRange(platform::HWND, int32_t x, int32_t y, TProgressCallback progress) {
    if (IsDocumentBusy()) return;
    CMangaEngine* doc = DocumentOf(*this);
    if (!doc) return;
    CBusyScope busy;
    // A pick with no key held starts afresh; with Shift or Ctrl it adds to or takes from the
    // earlier picks. The modifier is read once, so releasing it during the scan changes nothing.
    const bool afresh = NoShortcutKeyDown();
    const uint8_t mark = IsKeyDown(kVirtualKeyControl) ? 0 : 255;
    // The page is composed a tile at a time into a cache of the whole page, given back at the end;
    // the picks may mark every tile of the range.
    const int64_t w = doc->width, h = doc->height, slots = TileGridSlots(w, h);
    const TMemoryUse range = TileGridUse(8, w, h, doc->rangeMask.CountTiles(), false);
    CGrowthCourse course;
    if (afresh) course.GiveTiles(range);
    if (mark != 0) course.Take(TileGridUse(8, w, h, slots, false) - (afresh ? TMemoryUse{} : range));
    course.Hold(TileGridUse(32, w, h, slots, false));
    if (!AllowDocumentGrowth(*doc, course)) return;
    if (afresh) doc->rangeMask.DeleteTiles();
    const int32_t threshold = control ? control->SelectRangeThreshold : CMangaControl().SelectRangeThreshold;
    const uint32_t reference = doc->GetCompositePixelOn(x, y, 0, false);
    for (int32_t row = 0; row < doc->height; ++row) {
        for (int32_t column = 0; column < doc->width; ++column) {
            const uint32_t c = doc->GetCachedCompositePixel(column, row);
            if (int32_t(ColorDistance32(reference, c)) < threshold) doc->rangeMask.BlendPixel(column, row, mark, 255);
        }
        if (!ReportProgressRatio(progress, row, doc->height)) break;
    }
    doc->ReleaseCaches();
}

void CMangaEvent::CmdSelectRange(platform::HWND) {
    CMangaEngine* doc = DocumentOf(*this);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (!select) return;
    const NRECT whole(0, 0, int32_t(select->mask.width), int32_t(select->mask.height));
    // The selection takes the range's tiles as a copy, and the range is given back before the
    // document copies the new mask.
    const TMemoryUse range = TileGridUse(8, doc->width, doc->height, doc->rangeMask.CountTiles(), false);
    if (!AllowSelectionStep(*this, *select, whole, doc->rangeMask.CountTiles(), {}, range)) return;
    if (undo) undo->PushSelection(&select->mask, whole, doc->GetActiveSelectIndex(), select->shapeKind, "Select (Range)");
    select->shapeKind = CMangaSelect::kShapeOther;
    select->mask.Copy(doc->rangeMask);
    select->RebuildLevels();
    select->ants.Build(select->mask);
    doc->rangeMask.DeleteTiles();
    doc->RefreshSelectionCopy();
    select->MarkChanged();
}

uint32_t CMangaEvent::TrimToSelection(platform::HWND, TProgressCallback progress) {
    if (IsDocumentBusy()) return 0;
    CMangaEngine* doc = DocumentOf(*this);
    CMangaSelect* select = doc ? doc->GetActiveSelect() : nullptr;
    if (!select) return 0;
    const NRECT b = select->mask.GetPixelBounds();
    // Nothing selected: nothing to trim to (the canvas would fall to 1 x 1 with every layer cut
    // away).
    if (b.IsEmpty()) return 0;
    CBusyScope busy;
    // A plain rectangle would cover the whole trimmed canvas.
    if (select->shapeKind == CMangaSelect::kShapeRect) select->Clear();
    doc->ResizeCanvas(b, progress);
    return kEventLayerList | kEventNaviRedraw;
}

}  // namespace tavu
