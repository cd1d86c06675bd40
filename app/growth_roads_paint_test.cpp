// Painting commands that fill a layer or a selection, each weighed before it changes anything
// (app/growth_road_fixture.h runs the rows).
#include "app/growth_road_fixture.h"

namespace tavu {
namespace {
namespace paint_rows {

using TPaint = GrowthRoad::TPaint;

// The half-page selections below divide the width as integers, which is exact here: 1000 gives
// 500.
constexpr int kPageWidth = 1000, kPageHeight = 1400;

// Starts the page afresh and leaves the last layer added as the active one, which is the layer the
// steps below select on, draw on or fill.
void LayersOf(GrowthRoad& t, uint8_t kind, TPaint paint, int layers = 2) {
    t.Page(kPageWidth, kPageHeight);
    for (int i = 0; i < layers; ++i) t.AddLayer(kind, paint);
}

// The step runs long after this function has returned, so it captures the kind by value.
TGrowthRoad::TStep Empty(uint8_t kind) {
    return [=](GrowthRoad& t) { LayersOf(t, kind, TPaint::kEmpty); };
}

// Selects x 0 to 500 over the full height of 1400, so that a command has to keep to the selection
// while half of the page stays outside it.
TGrowthRoad::TStep EmptyLeftHalf(uint8_t kind) {
    return [=](GrowthRoad& t) {
        LayersOf(t, kind, TPaint::kEmpty);
        t.Active()->event.CmdSelectRect(nullptr, 0, 0, kPageWidth / 2, kPageHeight, kPageWidth, kPageHeight, 0);
    };
}

TGrowthRoad::TStep NoiseLeftHalf(uint8_t kind) {
    return [=](GrowthRoad& t) {
        LayersOf(t, kind, TPaint::kNoise);
        t.Active()->event.CmdSelectRect(nullptr, 0, 0, kPageWidth / 2, kPageHeight, kPageWidth, kPageHeight, 0);
    };
}

// The left half of the active layer drawn, flat, the selection empty.
template <class Grid>
void DrawLeftHalf(Grid* grid) {
    // The division rounds down: with an odd number of tiles across, say 5, columns 0 and 1 are
    // drawn and the middle one stays without a tile.
    for (int32_t r = 0; r < grid->tilesDown; ++r)
        for (int32_t c = 0; c < grid->tilesAcross / 2; ++c) grid->GetOrCreateTile(c, r)->Fill(1);
}

// A kind other than 8-bit draws into the 1-bit grid, so this step fits only the 8-bit and 1-bit
// layers that the rows pass.
TGrowthRoad::TStep HalfDrawn(uint8_t kind) {
    return [=](GrowthRoad& t) {
        LayersOf(t, kind, TPaint::kEmpty);
        CMangaLayer* layer = t.Document()->GetActiveLayer();
        if (kind == CMangaLayer::kKind8)
            DrawLeftHalf(&layer->tiles8);
        else
            DrawLeftHalf(&layer->tiles1);
        // The tiles were written directly, not through a command, so the reduced levels are sized
        // and then rebuilt by hand. The notification comes last, when the levels agree with the
        // tiles.
        layer->ResizeLevels();
        layer->mipmap8.RebuildLevels();
        layer->mipmap1.RebuildLevels();
        NotifyLayerChanged(t.Document(), layer);
    };
}

void Gradient(GrowthRoad& t) { t.Active()->event.CmdGradation(nullptr, 0, 0, kPageWidth, kPageHeight, nullptr); }
// The point 5, 5 lies inside the selected left half too, so the same step serves the row with a
// selection and the row without one.
void Bucket(GrowthRoad& t) { t.Active()->event.CmdFillBucket(5, 5, 0xFF204060u, 0, nullptr); }

// In each row the first step prepares the page and the second gives the command under test.
const TGrowthRoad kPaintRows[] = {
    TGrowthRoad("GradientOnAnEmptyLayer", Empty(CMangaLayer::kKind32), Gradient),
    TGrowthRoad("GradientInASelectionOnGrey", EmptyLeftHalf(CMangaLayer::kKind8), Gradient),
    TGrowthRoad("GradientOnBits", Empty(CMangaLayer::kKind1), Gradient),
    // The bucket weighs the finding of its area, then the painting of it, which the rows measure.
    TGrowthRoad("BucketFillAnEmptyLayer", Empty(CMangaLayer::kKind32), Bucket).MeasuringWeighing(1),
    TGrowthRoad("BucketFillInASelectionOnGrey", EmptyLeftHalf(CMangaLayer::kKind8), Bucket).MeasuringWeighing(1),
    TGrowthRoad("FillTheSelectionsBorder", EmptyLeftHalf(CMangaLayer::kKind32),
                [](GrowthRoad& t) { t.Active()->event.CmdFillBorder(nullptr, 0xFF000000u, 0, 40, nullptr); }),
    TGrowthRoad("ClearASelection", NoiseLeftHalf(CMangaLayer::kKind32),
                [](GrowthRoad& t) { t.Active()->event.CmdClearSelected(nullptr); }),
    TGrowthRoad("ExtendAFullGreyLayer", NoiseLeftHalf(CMangaLayer::kKind8),
                [](GrowthRoad& t) { t.Active()->event.CmdLayerExtend(nullptr, 3, nullptr); }),
    TGrowthRoad("ExtendAGreyDrawing", HalfDrawn(CMangaLayer::kKind8),
                [](GrowthRoad& t) { t.Active()->event.CmdLayerExtend(nullptr, 40, nullptr); }),
    TGrowthRoad("ExtendALineDrawing", HalfDrawn(CMangaLayer::kKind1),
                [](GrowthRoad& t) { t.Active()->event.CmdLayerExtend(nullptr, 40, nullptr); }),
    TGrowthRoad("ShrinkAGreyDrawing", HalfDrawn(CMangaLayer::kKind8),
                [](GrowthRoad& t) { t.Active()->event.CmdLayerShrink(nullptr, 40, nullptr); }),
};

// The rows run through the TEST_P in app/growth_roads_test.cpp, so this file needs that one in the
// same program. The Painting prefix keeps these rows apart from the other instantiations of the
// fixture.
INSTANTIATE_TEST_SUITE_P(Painting, GrowthRoad, testing::ValuesIn(kPaintRows), GrowthRoadName);

}  // namespace paint_rows
}  // namespace
}  // namespace tavu
