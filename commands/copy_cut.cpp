// Copy, Copy Combined and Cut: pixels of the active document onto the clipboard, limited to the
// tight bounds of the selection (through its mask) when there is one. The settings record keeps
// where the copied area lay, in which document and at which resolution, so a paste into the same
// document lands where the pixels came from. A clipboard that refuses the picture is reported, and
// Cut then erases nothing.
#include "commands/clipboard_failure.h"
#include "commands/clipboard_transfer.h"
#include "commands/command_context.h"
#include "commands/tile_blit1.h"
#include "document/event_flags.h"
#include "document/manga_undo.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"
#include "support/manga_system.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

constexpr uint32_t kCutFlags = kEventLayerList | kEventNaviLayout | kEventCanvasRedraw;

void RecordDpi(CMangaEngine* doc) {
    if (doc->system) doc->system->SetDpi(doc->GetDpi());
}

void RecordOrigin(CMangaEngine* doc, int32_t x, int32_t y) {
    if (!doc->system) return;
    doc->system->copyX = x;
    doc->system->copyY = y;
}

void RecordSource(CMangaEngine* doc) {
    if (doc->system) doc->system->copySource = doc;
}

// The layer's pixels inside the selection's pixel bounds b (canvas), faded by the mask, put on the
// clipboard in the layer's depth; false when the clipboard refused them.
bool CopySelectedPixels(CMangaLayer* layer, CImageTile8* mask, const NRECT& b) {
    const int32_t rx = b.x - layer->prop.ofsx, ry = b.y - layer->prop.ofsy;
    switch (layer->kind) {
        case CMangaLayer::kKind32: {
            CImageTile32 t;
            t.Resize(b.width, b.height);
            TBltInfo32 copy;
            copy.mode = 0;
            BltTileRect32ToTile32(&t, copy, -rx, -ry, &layer->tiles32, 0, 0, layer->tiles32.width,
                                  layer->tiles32.height);
            TBltInfo32 keep;
            keep.mode = 22;
            BltTile8ToTile32(keep, &t, -b.x, -b.y, mask);
            return CopyTile32ToClipboard(t);
        }
        case CMangaLayer::kKind8: {
            CImageTile8 t;
            t.Resize(b.width, b.height);
            TBltInfo8 copy;
            copy.mode = 0;
            BltTileRect8ToTile8(&t, copy, -rx, -ry, &layer->tiles8, 0, 0, layer->tiles8.width, layer->tiles8.height);
            TBltInfo8 keep;
            keep.mode = 11;
            BltTile8ToTile8Tracked(keep, &t, -b.x, -b.y, mask);
            return CopyTile8ToClipboard(t);
        }
        case CMangaLayer::kKind1: {
            CImageTile1 t;
            t.Resize(b.width, b.height);
            TBltInfo8 copy;
            copy.mode = 0;
            BltTileRect1ToTile1(&t, copy, -rx, -ry, &layer->tiles1, 0, 0, layer->tiles1.width, layer->tiles1.height);
            TBltInfo8 keep;
            keep.mode = 11;
            BltTile8ToTile1(keep, &t, -b.x, -b.y, mask);
            return CopyTile1ToClipboard(t);
        }
        default:
            return true;
    }
}

// The whole grid on the clipboard; a layer moved up or left gives the part from the top-left
// corner of its pixel bounds to the grid's right and bottom edges.
template <class Info, class Grid, class Blit>
bool CopyWholeLayer(Grid& grid, bool moved, Blit blit, bool (*put)(const Grid&)) {
    if (!moved) return put(grid);
    NRECT p = grid.GetPixelBounds();
    if (p.IsEmpty()) p = NRECT();
    Grid t;
    t.Resize(int32_t(grid.width) - p.x, int32_t(grid.height) - p.y);
    Info info;
    info.mode = 2;
    blit(&t, info, -p.x, -p.y, &grid, 0, 0, int32_t(grid.width), int32_t(grid.height));
    return put(t);
}

}  // namespace

void CMangaEvent::CmdCopy(platform::HWND) {
    CMangaEngine* doc = DocumentOf(*this);
    if (!doc) return;
    CWaitCursorScope wait;
    RecordDpi(doc);
    CMangaLayer* layer = doc->GetActiveLayer();
    CMangaSelect* select = doc->GetActiveSelect();
    bool ok = true;
    if (layer && layer->IsRaster()) {
        if (select && select->mask.HasTiles()) {
            const NRECT b = select->mask.GetPixelBounds();
            RecordOrigin(doc, b.x, b.y);
            if (!b.IsEmpty()) ok = CopySelectedPixels(layer, &select->mask, b);
        } else {
            RecordOrigin(doc, 0, 0);
            const bool moved = layer->prop.ofsx < 0 || layer->prop.ofsy < 0;
            if (layer->kind == CMangaLayer::kKind32)
                ok = CopyWholeLayer<TBltInfo32>(layer->tiles32, moved, BltTileRect32ToTile32, CopyTile32ToClipboard);
            else if (layer->kind == CMangaLayer::kKind8)
                ok = CopyWholeLayer<TBltInfo8>(layer->tiles8, moved, BltTileRect8ToTile8, CopyTile8ToClipboard);
            else
                ok = CopyWholeLayer<TBltInfo8>(layer->tiles1, moved, BltTileRect1ToTile1, CopyTile1ToClipboard);
        }
    }
    RecordSource(doc);
    if (!ok) ShowClipboardFailure(nullptr);
}

void CMangaEvent::CmdCopyCombined(platform::HWND) {
    CMangaEngine* doc = DocumentOf(*this);
    if (!doc) return;
    CWaitCursorScope wait;
    RecordDpi(doc);
    CMangaSelect* select = doc->GetActiveSelect();
    bool ok = true;
    if (select && select->mask.HasTiles()) {
        const NRECT b = select->mask.GetPixelBounds();
        RecordOrigin(doc, b.x, b.y);
        if (!b.IsEmpty()) {
            CImageTile32 composite;
            composite.Resize(doc->width, doc->height);
            TCompositeOptions options;
            options.background = 0;
            doc->FlattenToTiles32(&composite, options, b.y, b.height, nullptr);
            CImageTile32 t;
            t.Resize(b.width, b.height);
            TBltInfo32 copy;
            copy.mode = 0;
            BltTileRect32ToTile32(&t, copy, -b.x, -b.y, &composite, 0, 0, composite.width, composite.height);
            TBltInfo32 keep;
            keep.mode = 22;
            BltTile8ToTile32(keep, &t, -b.x, -b.y, &select->mask);
            ok = CopyTile32ToClipboard(t);
        }
    }
    RecordSource(doc);
    if (!ok) ShowClipboardFailure(nullptr);
}

uint32_t CMangaEvent::CmdCut(platform::HWND) {
    CMangaEngine* doc = DocumentOf(*this);
    if (!doc) return 0;
    CWaitCursorScope wait;
    RecordDpi(doc);
    CMangaLayer* layer = doc->GetActiveLayer();
    CMangaSelect* select = doc->GetActiveSelect();
    uint32_t result = 0;
    if (layer && layer->IsRaster() && select && select->mask.HasTiles()) {
        const NRECT b = select->mask.GetPixelBounds();
        const NRECT r(b.x - layer->prop.ofsx, b.y - layer->prop.ofsy, b.width, b.height);
        RecordOrigin(doc, b.x, b.y);
        // Only what reached the clipboard is erased.
        if (!b.IsEmpty() && !CopySelectedPixels(layer, &select->mask, b)) {
            RecordSource(doc);
            ShowClipboardFailure(nullptr);
            return 0;
        }
        const int32_t index = doc->GetActiveLayerIndex();
        switch (layer->kind) {
            case CMangaLayer::kKind32: {
                if (undo) undo->PushTiles32(&layer->tiles32, r, index, "Cut");
                TBltInfo32 erase;
                erase.mode = 21;
                BltTile8ToTile32(erase, &layer->tiles32, -layer->prop.ofsx, -layer->prop.ofsy, &select->mask);
                break;
            }
            case CMangaLayer::kKind8: {
                if (undo) undo->PushTiles8(&layer->tiles8, r, index, "Cut");
                TBltInfo8 erase;
                erase.mode = 7;
                BltTile8ToTile8Tracked(erase, &layer->tiles8, -layer->prop.ofsx, -layer->prop.ofsy, &select->mask);
                break;
            }
            default: {
                if (undo) undo->PushTiles1(&layer->tiles1, r, index, "Cut");
                TBltInfo8 erase;
                erase.mode = 7;
                BltTile8ToTile1(erase, &layer->tiles1, -layer->prop.ofsx, -layer->prop.ofsy, &select->mask);
                break;
            }
        }
        layer->MarkChanged();
        NotifyLayerRectChanged(doc, layer, r.x, r.y, r.width, r.height);
        result = kCutFlags;
    }
    RecordSource(doc);
    return result;
}

}  // namespace tavu
