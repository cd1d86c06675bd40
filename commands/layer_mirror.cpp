// Mirror and flip of the active layer: a raster layer's image, or the bounding rectangle of the
// selection's pixels, reversed row by row (left to right) or column by column (top to bottom); on a
// vector layer the selected objects reflected about the canvas's centre line. A free-form
// selection refuses the command.
#include "commands/layer_mirror.h"

#include <algorithm>
#include <vector>

#include "commands/command_context.h"
#include "document/document_growth.h"
#include "document/event_flags.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"

namespace tavu {

namespace {

constexpr uint32_t kMirroredFlags = kEventLayerList | kEventNaviLayout | kEventCanvasRedraw;

// Reads outside the grid give 0 and writes outside it are dropped; a 0 written where there is no
// tile creates none.
template <class Grid>
void MirrorRect(Grid* grid, const NRECT& r, TProgressCallback progress) {
    using Value = decltype(grid->GetPixel(0, 0));
    std::vector<Value> line(size_t(std::max(r.width, 0)));
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
        for (int32_t j = 0; j < r.width; ++j) line[j] = grid->GetPixel(r.x + j, y);
        for (int32_t j = 0; j < r.width; ++j) {
            const int32_t x = r.x + r.width - 1 - j;
            if (line[j] || grid->GetPixel(x, y)) grid->SetPixel(x, y, line[j]);
        }
        ReportProgressRatio(progress, y - r.y, r.height);
    }
}

template <class Grid>
void FlipRect(Grid* grid, const NRECT& r, TProgressCallback progress) {
    using Value = decltype(grid->GetPixel(0, 0));
    std::vector<Value> line(size_t(std::max(r.height, 0)));
    for (int32_t x = r.x; x < r.x + r.width; ++x) {
        for (int32_t j = 0; j < r.height; ++j) line[j] = grid->GetPixel(x, r.y + j);
        for (int32_t j = 0; j < r.height; ++j) {
            const int32_t y = r.y + r.height - 1 - j;
            if (line[j] || grid->GetPixel(x, y)) grid->SetPixel(x, y, line[j]);
        }
        ReportProgressRatio(progress, x - r.x, r.width);
    }
}

template <class Grid>
NRECT Whole(const Grid& grid) {
    return NRECT(0, 0, int32_t(grid.width), int32_t(grid.height));
}

// What turning the layer's pixels over holds: the step that keeps them (the whole layer, or the
// tiles under the rectangle), and the tiles the pixels land on where the layer had none, at most as
// many again as it has.
CGrowthCourse MirrorCourse(const CMangaLayer& layer, const NRECT* r, const CMangaUndo* undo) {
    CGrowthCourse course;
    if (undo) course.Take(r ? LayerRectSnapshotBytes(layer, *r, undo->packMode) : LayerSnapshotBytes(layer));
    course.Take(LayerBytesWithTiles(layer, 2 * LayerTiles(layer)) - LayerHeldBytes(layer));
    return course;
}

uint32_t MirrorCommand(CMangaEvent& controller, bool leftRight) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    // What cannot be seen or is locked is not changed.
    if (!IsLayerEditable(layer)) return 0;
    CMangaSelect* select = doc->GetActiveSelect();
    const char* caption = leftRight ? "Layer Edit (Mirror)" : "Layer Edit (Upside Down)";
    const bool selected = select && select->mask.HasTiles();
    NRECT r;
    if (selected) {
        if (select->shapeKind == CMangaSelect::kShapeOther) return 0;
        r = select->mask.GetPixelBounds();
        if (!r.IsEmpty()) r = NRECT(r.x - layer->prop.ofsx, r.y - layer->prop.ofsy, r.width, r.height);
    }
    if (layer->IsVector()) {
        for (int32_t i = 0; i < layer->objects.Count(); ++i) {
            if (!layer->objects.IsSelected(i)) continue;
            if (leftRight)
                layer->objects.Get(i)->FlipHorizontal();
            else
                layer->objects.Get(i)->FlipVertical();
        }
    } else {
        const int32_t index = doc->GetActiveLayerIndex();
        if (!AllowDocumentGrowth(*doc, MirrorCourse(*layer, selected ? &r : nullptr, controller.undo)))
            return 0;
        if (!selected) {
            if (controller.undo) controller.undo->PushLayer(layer, index, caption);
        } else if (controller.undo) {
            if (layer->kind == CMangaLayer::kKind32) controller.undo->PushTiles32(&layer->tiles32, r, index, caption);
            if (layer->kind == CMangaLayer::kKind8) controller.undo->PushTiles8(&layer->tiles8, r, index, caption);
            if (layer->kind == CMangaLayer::kKind1) controller.undo->PushTiles1(&layer->tiles1, r, index, caption);
        }
        if (layer->kind == CMangaLayer::kKind32) {
            if (leftRight)
                MirrorTilesRect32(&layer->tiles32, selected ? r : Whole(layer->tiles32), nullptr);
            else
                UpsideDownTilesRect32(&layer->tiles32, selected ? r : Whole(layer->tiles32), nullptr);
        } else if (layer->kind == CMangaLayer::kKind8) {
            if (leftRight)
                MirrorTilesRect8(&layer->tiles8, selected ? r : Whole(layer->tiles8), nullptr);
            else
                UpsideDownTilesRect8(&layer->tiles8, selected ? r : Whole(layer->tiles8), nullptr);
        } else {
            if (leftRight)
                MirrorTilesRect1(&layer->tiles1, selected ? r : Whole(layer->tiles1), nullptr);
            else
                UpsideDownTilesRect1(&layer->tiles1, selected ? r : Whole(layer->tiles1), nullptr);
        }
    }
    NotifyLayerChanged(doc, layer);
    return kMirroredFlags;
}

}  // namespace

void MirrorTilesRect32(CImageTile32* grid, const NRECT& r, TProgressCallback progress) {
    MirrorRect(grid, r, progress);
}
void MirrorTilesRect8(CImageTile8* grid, const NRECT& r, TProgressCallback progress) {
    MirrorRect(grid, r, progress);
}
void MirrorTilesRect1(CImageTile1* grid, const NRECT& r, TProgressCallback progress) {
    MirrorRect(grid, r, progress);
}
void UpsideDownTilesRect32(CImageTile32* grid, const NRECT& r, TProgressCallback progress) {
    FlipRect(grid, r, progress);
}
void UpsideDownTilesRect8(CImageTile8* grid, const NRECT& r, TProgressCallback progress) {
    FlipRect(grid, r, progress);
}
void UpsideDownTilesRect1(CImageTile1* grid, const NRECT& r, TProgressCallback progress) {
    FlipRect(grid, r, progress);
}
void MirrorTiles32(CImageTile32* grid, TProgressCallback progress) {
    MirrorRect(grid, Whole(*grid), progress);
}
void MirrorTiles8(CImageTile8* grid, TProgressCallback progress) {
    MirrorRect(grid, Whole(*grid), progress);
}
void MirrorTiles1(CImageTile1* grid, TProgressCallback progress) {
    MirrorRect(grid, Whole(*grid), progress);
}
void UpsideDownTiles32(CImageTile32* grid, TProgressCallback progress) {
    FlipRect(grid, Whole(*grid), progress);
}
void UpsideDownTiles8(CImageTile8* grid, TProgressCallback progress) {
    FlipRect(grid, Whole(*grid), progress);
}
void UpsideDownTiles1(CImageTile1* grid, TProgressCallback progress) {
    FlipRect(grid, Whole(*grid), progress);
}

uint32_t CMangaEvent::CmdMirrorLayer(platform::HWND) {
    return MirrorCommand(*this, true);
}

uint32_t CMangaEvent::CmdUpsideDownLayer(platform::HWND) {
    return MirrorCommand(*this, false);
}

}  // namespace tavu
