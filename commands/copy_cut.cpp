// Copy, Copy Combined and Cut: pixels of the active document onto the clipboard, limited to the
// tight bounds of the selection (through its mask) when there is one. The settings record keeps
// where the copied area lay, in which document and at which resolution, so a paste into the same
// document lands where the pixels came from. A clipboard that refuses the picture is reported, and
// Cut then erases nothing.
#include "commands/clipboard_failure.h"
#include "commands/clipboard_transfer.h"
#include "commands/command_context.h"
#include "commands/tile_blit1.h"
#include "document/canvas_growth.h"
#include "document/document_growth.h"
#include "document/event_flags.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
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

// A bitmap of the grid's pixels inside the rectangle b (canvas), the grid's corner at canvas
// (x, y), faded by the mask (fadeMode lowers each value by 255 - mask), made band by band.
template <class Info, class Grid, class Copy, class Fade>
std::vector<uint8_t> MaskedBands(Grid& grid, int32_t x, int32_t y, CImageTile8* mask, const NRECT& b,
                                 int8_t fadeMode,
                                 std::vector<uint8_t> (*inBands)(int32_t, int32_t,
                                                                 const std::function<void(Grid*, int32_t)>&),
                                 Copy copy, Fade fade) {
    return inBands(b.width, b.height, [&](Grid* t, int32_t top) {
        Info info;
        info.mode = 0;
        copy(t, info, x - b.x, y - b.y - top, &grid, 0, 0, int32_t(grid.width), int32_t(grid.height));
        info.mode = fadeMode;
        fade(info, t, -b.x, -b.y - top, mask);
    });
}

// The layer's pixels inside the selection's pixel bounds b (canvas), faded by the mask, put on the
// clipboard in the layer's depth, band by band; false when the clipboard refused them.
bool CopySelectedPixels(CMangaLayer* layer, CImageTile8* mask, const NRECT& b) {
    const int32_t x = layer->prop.ofsx, y = layer->prop.ofsy;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            return PutDibOnClipboard(MaskedBands<TBltInfo32>(layer->tiles32, x, y, mask, b, 22,
                                                             MakeDib32InBands, BltTileRect32ToTile32,
                                                             BltTile8ToTile32));
        case CMangaLayer::kKind8:
            return PutDibOnClipboard(MaskedBands<TBltInfo8>(layer->tiles8, x, y, mask, b, 11, MakeDib8InBands,
                                                            BltTileRect8ToTile8, BltTile8ToTile8Tracked));
        case CMangaLayer::kKind1:
            return PutDibOnClipboard(MaskedBands<TBltInfo8>(layer->tiles1, x, y, mask, b, 11, MakeDib1InBands,
                                                            BltTileRect1ToTile1, BltTile8ToTile1));
        default:
            return true;
    }
}

// The pixel bounds of the grid, or nothing when it has none.
template <class Grid>
NRECT DrawnBounds(const Grid& grid) {
    const NRECT p = grid.GetPixelBounds();
    return p.IsEmpty() ? NRECT() : p;
}

// The whole grid on the clipboard; a layer moved up or left gives the part from the top-left
// corner of its pixel bounds to the grid's right and bottom edges, band by band.
template <class Info, class Grid, class Blit>
bool CopyWholeLayer(Grid& grid, bool moved, Blit blit, std::vector<uint8_t> (*whole)(const Grid&),
                    std::vector<uint8_t> (*inBands)(int32_t, int32_t,
                                                    const std::function<void(Grid*, int32_t)>&)) {
    if (!moved) return PutDibOnClipboard(whole(grid));
    const NRECT p = DrawnBounds(grid);
    return PutDibOnClipboard(
        inBands(int32_t(grid.width) - p.x, int32_t(grid.height) - p.y, [&](Grid* t, int32_t top) {
            Info info;
            info.mode = 2;
            blit(t, info, -p.x, -p.y - top, &grid, 0, 0, int32_t(grid.width), int32_t(grid.height));
        }));
}

// The picture a copy of the raster layer makes: the selection's pixel bounds, or the whole grid
// from the corner a move up or left left its pixels at.
NRECT CopiedRect(const CMangaLayer& layer, const CMangaSelect* select) {
    if (select && select->mask.HasTiles()) return select->mask.GetPixelBounds();
    const bool moved = layer.prop.ofsx < 0 || layer.prop.ofsy < 0;
    auto whole = [moved](const auto& grid) {
        const NRECT p = moved ? DrawnBounds(grid) : NRECT();
        return NRECT(0, 0, int32_t(grid.width) - p.x, int32_t(grid.height) - p.y);
    };
    if (layer.kind == CMangaLayer::kKind32) return whole(layer.tiles32);
    if (layer.kind == CMangaLayer::kKind8) return whole(layer.tiles8);
    return whole(layer.tiles1);
}

// The same as a course: the bitmap the clipboard keeps, and beside it for a while the band it is
// drawn in, whose tiles the tile memory takes where it has room.
CGrowthCourse CopyCourse(const NRECT& r, int bits) {
    CGrowthCourse course;
    course.Take(ClipboardPictureBytes(r.width, r.height, bits));
    course.Hold(TileGridUse(bits, r.width, 128, TileGridSlots(r.width, 128), false));
    return course;
}

// A cut: the picture on the clipboard with the band it is drawn in, then the step that keeps the
// pixels it takes away (r, in layer coordinates). The layer's histograms are counted again later,
// by the main window's timer.
CGrowthCourse CutCourse(const CMangaLayer& layer, const NRECT& b, const NRECT& r, const CMangaUndo* undo) {
    CGrowthCourse course = CopyCourse(b, BitsOfLayerKind(layer.kind));
    if (undo) course.Take(TMemoryUse{LayerRectSnapshotBytes(layer, r, undo->packMode)});
    return course;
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
        if (!AllowDocumentGrowth(*doc, CopyCourse(CopiedRect(*layer, select), BitsOfLayerKind(layer->kind))))
            return;
        if (select && select->mask.HasTiles()) {
            const NRECT b = select->mask.GetPixelBounds();
            RecordOrigin(doc, b.x, b.y);
            if (!b.IsEmpty()) ok = CopySelectedPixels(layer, &select->mask, b);
        } else {
            RecordOrigin(doc, 0, 0);
            const bool moved = layer->prop.ofsx < 0 || layer->prop.ofsy < 0;
            if (layer->kind == CMangaLayer::kKind32)
                ok = CopyWholeLayer<TBltInfo32>(layer->tiles32, moved, BltTileRect32ToTile32,
                                                MakeDib32FromTiles, MakeDib32InBands);
            else if (layer->kind == CMangaLayer::kKind8)
                ok = CopyWholeLayer<TBltInfo8>(layer->tiles8, moved, BltTileRect8ToTile8, MakeDib8FromTiles,
                                               MakeDib8InBands);
            else
                ok = CopyWholeLayer<TBltInfo8>(layer->tiles1, moved, BltTileRect1ToTile1, MakeDib1FromTiles,
                                               MakeDib1InBands);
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
            // The page is flattened a band at a time beside the bitmap: the flattening's own band, the
            // page's tiles of that band, and the bitmap's band they are copied into, each given up
            // once it is in the bitmap.
            CGrowthCourse course = CopyCourse(b, 32);
            course.Hold(FlattenBandUse(*doc) + TileGridUse(32, doc->width, 256, TileGridSlots(doc->width, 256), false));
            if (!AllowDocumentGrowth(*doc, course)) return;
            CImageTile32 composite;
            composite.Resize(doc->width, doc->height);
            TCompositeOptions options;
            options.background = 0;
            // Each band of the page is flattened, copied and given up again.
            auto flattened = [&](CImageTile32* t, const TBltInfo32& info, int32_t dx, int32_t dy,
                                 CImageTile32* page, int32_t, int32_t, int32_t w, int32_t h) {
                doc->FlattenToTiles32(page, options, -dy, int32_t(t->height), nullptr);
                BltTileRect32ToTile32(t, info, dx, dy, page, 0, 0, w, h);
                page->DeleteTiles();
            };
            ok = PutDibOnClipboard(MaskedBands<TBltInfo32>(composite, 0, 0, &select->mask, b, 22,
                                                           MakeDib32InBands, flattened, BltTile8ToTile32));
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
        if (!AllowDocumentGrowth(*doc, CutCourse(*layer, b, r, undo))) return 0;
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
