// The bucket: the connected area of similar colour around a click. On a raster layer the area is
// marked in a canvas-sized mask (from the composite or the active layer), optionally grown and
// edge-softened, and the layer painted through it with the opaque foreground colour; on a vector
// layer the area of exactly the clicked composite colour is traced into a polygon object.
#include "commands/command_context.h"
#include "commands/contour_trace.h"
#include "commands/polyline_simplify.h"
#include "document/composite_flood_fill.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_control.h"
#include "image/flood_fill.h"
#include "image/mask_edge_ramps.h"
#include "image/mask_morphology.h"
#include "image/progress_display.h"
#include "image/tile_blit.h"
#include "input/vector_notify.h"
#include "support/key_down.h"

namespace tavu {

namespace {

constexpr uint8_t kNameBucket = 40;
constexpr char kCaptionRaster[] = "Fill (Bucket)";
constexpr char kCaptionVector[] = "Add (Bucket)";

// The active layer's pixels as a canvas-sized grid: the layer's own grid when it lies on the canvas
// exactly, else a copy placed at the layer's offset (held in `copy`).
template <class TGrid>
const TGrid& CanvasAligned(TGrid& grid, const TMangaLayerProp& prop, const CMangaEngine& doc, TGrid& copy) {
    if (prop.ofsx == 0 && prop.ofsy == 0 && int32_t(grid.width) == doc.width && int32_t(grid.height) == doc.height)
        return grid;
    copy.Resize(doc.width, doc.height);
    TBltInfo8 copy8;
    if constexpr (TGrid::kIs32) {
        BltTileRect32ToTile32(&copy, TBltInfo32(), prop.ofsx, prop.ofsy, &grid, 0, 0, int32_t(grid.width),
                              int32_t(grid.height));
    } else if constexpr (TGrid::kIs8) {
        BltTileRect8ToTile8(&copy, copy8, prop.ofsx, prop.ofsy, &grid, 0, 0, int32_t(grid.width),
                            int32_t(grid.height));
    } else {
        BltTileRect1ToTile1(&copy, copy8, prop.ofsx, prop.ofsy, &grid, 0, 0, int32_t(grid.width),
                            int32_t(grid.height));
    }
    return copy;
}

// The similar area into the mask; false when the click lies outside or the fill was cancelled.
bool FindRasterArea(CMangaEngine* doc, CMangaLayer* layer, const CMangaControl& options, CImageTile8* mask,
                    int32_t x, int32_t y, const NRECT* clip, TProgressCallback progress) {
    const int32_t threshold = options.FillBucketThreshold;
    if (options.FillBucketType == 0) {
        const bool ok = FloodFillComposite(doc, mask, x, y, 255, threshold, false, clip, progress);
        doc->ReleaseCaches();
        return ok;
    }
    switch (layer->kind) {
        case CMangaLayer::kKind32: {
            CImageTile32 copy;
            return FloodFill32(CanvasAligned(layer->tiles32, layer->prop, *doc, copy), mask, x, y, 255, threshold,
                               clip, progress);
        }
        case CMangaLayer::kKind8: {
            CImageTile8 copy;
            return FloodFill8(CanvasAligned(layer->tiles8, layer->prop, *doc, copy), mask, x, y, 255, threshold, clip,
                              progress);
        }
        default: {
            CImageTile1 copy;
            return FloodFill1(CanvasAligned(layer->tiles1, layer->prop, *doc, copy), mask, x, y, 255, threshold, clip,
                              progress);
        }
    }
}

void FillRaster(CMangaEvent& controller, CMangaLayer* layer, const CMangaControl& options, int32_t x, int32_t y,
                uint32_t colour, int32_t extend, const NRECT* clip, TProgressCallback progress) {
    CMangaEngine* doc = DocumentOf(controller);
    // The area is found in a mask of the canvas (and, for a layer off the canvas, a copy of it placed
    // there), which it may fill.
    const int64_t slots = TileGridSlots(doc->width, doc->height);
    CGrowthCourse finding;
    TMemoryUse grids = TileGridUse(8, doc->width, doc->height, slots, false);
    if (layer->prop.ofsx != 0 || layer->prop.ofsy != 0)
        grids += TileGridUse(BitsOfLayerKind(layer->kind), doc->width, doc->height, slots, false);
    // The progress display the bucket runs under is made at its first showing and stays.
    finding.Take(TMemoryUse{ProgressFirstShowBytes()});
    finding.Hold(grids);
    if (!AllowDocumentGrowth(*doc, finding)) return;
    CImageTile8 mask;
    if (!mask.Resize(doc->width, doc->height)) return;
    bool ok = FindRasterArea(doc, layer, options, &mask, x, y, clip, progress);
    if (ok && extend != 0) ok = DilateMask(&mask, extend, progress);
    ProgressPump();
    if (!ok) return;  // outside the canvas, or cancelled: nothing is painted
    if (options.FillBucketAA) AntialiasMaskEdges(&mask, mask.GetTileBounds());
    PaintMaskIntoActiveLayer(controller, &mask, colour, kCaptionRaster);
}

void AddTracedObject(CMangaEvent& controller, CMangaLayer* layer, const CMangaControl& options, int32_t x,
                     int32_t y, uint32_t colour, const NRECT* clip, TProgressCallback progress) {
    CMangaEngine* doc = DocumentOf(controller);
    CImageTile1 mask;
    if (!mask.Resize(doc->width, doc->height)) return;
    const bool ok = FloodFillCompositeExact(doc, &mask, x, y, clip, progress);
    ProgressPump();
    doc->ReleaseCaches();
    if (!ok) return;
    CMangaVector::Points outline;
    TraceMaskContour(&mask, x, y, outline, true);
    SimplifyPolylineByAngle(outline, 15.0);
    SimplifyPolylineByAngle(outline, 5.0);
    if (outline.empty()) return;
    CMangaVector* object = AddDrawnObject(controller, layer, kCaptionVector, kNameBucket);
    if (!object) return;
    object->prop.aa = options.FillAA;
    object->SetPolygon(outline, false, 0.5);
    object->prop.color = colour;
    NotifyVectorLayerChanged(&controller, layer, object);
}

}  // namespace

void CMangaEvent::CmdFillBucket(int32_t x, int32_t y, uint32_t colour, int32_t extend, TProgressCallback progress) {
    colour |= 0xff000000u;
    static const CMangaControl defaults;
    const CMangaControl& options = control ? *control : defaults;
    CMangaEngine* doc = DocumentOf(*this);
    if (!doc) return;
    // A click on black line art never floods it, unless Ctrl is held.
    if (options.FillBucketProtect && !IsKeyDown(kVirtualKeyControl) && (doc->GetCompositePixel(x, y) & 0xffffff) == 0)
        return;
    if (IsDocumentBusy()) return;
    CBusyScope busy;
    CMangaLayer* layer = doc->GetActiveLayer();
    if (!IsLayerEditable(layer)) return;
    NRECT bounds;
    const NRECT* clip = nullptr;
    CMangaSelect* select = doc->GetActiveSelect();
    if (select && !select->IsEmpty()) {
        if (select->mask.GetPixel(x, y) == 0) return;  // a click outside the selection
        bounds = select->mask.GetPixelBounds();
        clip = &bounds;
    }
    CProgressScope display(true);
    if (layer->IsRaster())
        FillRaster(*this, layer, options, x, y, colour, extend, clip, progress);
    else
        AddTracedObject(*this, layer, options, x, y, colour, clip, progress);
}

}  // namespace tavu
