/*
 * Checks that turning, mirroring, resizing and resampling a canvas carry its layers, vector
 * objects and selection masks along. MixedDocument builds a varied document, Take copies its
 * geometry and pixels into a Snapshot, and ExpectSame compares two of these, so a round trip can
 * be held against its start. Other tests compare one operation with a separately turned picture or
 * with coordinates worked out by hand. Layers and selections are fetched before an operation and
 * read after it, so the engine has to change these objects in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "document/document_test_util.h"
#include "document/halftone_tiles.h"
#include "document/manga_engine.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using testing_util::FillSparseRandom;
using testing_util::FlattenGrid;
using testing_util::MakeDocument;

// Layers of every depth at various offsets and grid sizes, a vector layer with a rectangle and a
// polygon, an 8-bit layer with a halftone screen, and a selection with content.
std::unique_ptr<CMangaEngine> MixedDocument(int32_t w, int32_t h) {
    // The order of the adds matters: tests fetch the halftone layer as index 2 and the vector
    // layer as index 4, with the polygon as its object 1.
    auto doc = MakeDocument(w, h, 2);
    CMangaLayer* first = doc->GetActiveLayer();
    first->prop.ofsx = -128;
    // On a 300 pixel wide canvas this grid is 445 wide and starts at x = -128, so it overhangs by
    // 128 on the left and 17 on the right. A turn that cropped to the canvas would fail the round
    // trip.
    first->tiles32.Resize(w + 128 + 17, h + 5);
    FillSparseRandom(&first->tiles32, 1);
    int32_t index = 0;
    CMangaLayer* eight = doc->AddLayer8(&index);
    FillSparseRandom(&eight->tiles8, 2);
    CMangaLayer* tone = doc->AddLayer8(&index);
    FillSparseRandom(&tone->tiles8, 3);
    tone->SetHalftone(1, 60, true);
    // Has to follow the fill, because tiles1 is derived from the levels in tiles8. The snapshot
    // includes tiles1 and a turn rebuilds it, so a stale screen here would show up as a
    // difference.
    tone->UpdateHalftoneTiles();
    CMangaLayer* one = doc->AddLayer1(&index);
    one->prop.ofsy = -128;
    one->tiles1.Resize(w + 3, h + 128);
    FillSparseRandom(&one->tiles1, 4);
    CMangaLayer* vectors = doc->AddVectorLayer(&index);
    CMangaVector* box = doc->InsertVectorObject(vectors, 0);
    box->prop.kind = 1;
    box->rect = NRECT(10, 20, 30, 40);
    CMangaVector* poly = doc->InsertVectorObject(vectors, 1);
    poly->prop.kind = 2;
    poly->points = {{5, 5}, {50, 9}, {20, 60}};
    FillSparseRandom(&doc->GetActiveSelect()->mask, 5);
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) doc->GetLayerAt(i)->UpdatePreviews();
    return doc;
}

// Everything a turn or a mirror must bring back: canvas size, offsets, grid sizes and pixels,
// object geometry, selection masks.
struct Snapshot {
    int32_t width, height;
    std::vector<int32_t> numbers;
    std::vector<std::vector<uint32_t>> pixels;
};

// Pushes three grids per layer, whatever its kind, then one mask per selection. A grid number
// reported by ExpectSame can thus be decoded: 7 is layer 7 / 3 = 2, grid 7 % 3 = 1, its tiles8.
// With five layers the masks begin at 15.
Snapshot Take(const CMangaEngine& doc) {
    Snapshot s{doc.width, doc.height, {}, {}};
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        s.numbers.insert(s.numbers.end(),
                         {layer->prop.ofsx, layer->prop.ofsy, layer->GetWidth(), layer->GetHeight()});
        s.pixels.push_back(FlattenGrid(layer->tiles32));
        s.pixels.push_back(FlattenGrid(layer->tiles8));
        s.pixels.push_back(FlattenGrid(layer->tiles1));
        for (int32_t k = 0; k < layer->objects.Count(); ++k) {
            const CMangaVector* v = layer->objects.Get(k);
            s.numbers.insert(s.numbers.end(), {v->rect.x, v->rect.y, v->rect.width, v->rect.height});
            for (const auto& p : v->points) s.numbers.insert(s.numbers.end(), {int32_t(p.x), int32_t(p.y)});
        }
    }
    for (int32_t j = 0; j < doc.GetSelectCount(); ++j)
        s.pixels.push_back(FlattenGrid(doc.GetSelectAt(j)->mask));
    return s;
}

// The grid count is asserted because the loop indexes both lists by a's size. Comparing through
// EXPECT_TRUE makes a failure print the grid number instead of the pixels.
void ExpectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.numbers, b.numbers);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    for (size_t i = 0; i < a.pixels.size(); ++i) EXPECT_TRUE(a.pixels[i] == b.pixels[i]) << "grid " << i;
}

TEST(CanvasReshape, FourQuarterTurnsAndTwoMirrorsAreTheIdentity) {
    struct Case {
        int32_t kind, times;
    };
    // Codes 0 and 1 are quarter turns and come round after four steps, passing through a 170 by
    // 300 canvas; 2, 3 and 4 undo themselves in two.
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{2, 2}, Case{3, 2}, Case{4, 2}}) {
        auto doc = MixedDocument(300, 170);
        const Snapshot before = Take(*doc);
        for (int t = 0; t < c.times; ++t) ASSERT_TRUE(doc->RotateCanvas(c.kind, nullptr));
        SCOPED_TRACE(c.kind);
        ExpectSame(before, Take(*doc));
        EXPECT_FALSE(doc->busy);
    }
}

TEST(CanvasReshape, TurnedCanvasComposesToTheTurnedPicture) {
    auto doc = MixedDocument(300, 170);
    // A turned polygon is scan-converted anew, so its edge pixels need not turn exactly.
    doc->GetLayerAt(4)->objects.Get(1)->prop.visible = false;
    TCompositeOptions o;
    o.ignoreHalftone = true;  // the screen is anchored to the grid, not turned
    CImage32 before(300, 170), after(170, 300);
    doc->CompositeToImage(&before, o, nullptr);
    ASSERT_TRUE(doc->RotateCanvas(0, nullptr));
    ASSERT_EQ(doc->width, 170);
    ASSERT_EQ(doc->height, 300);
    doc->CompositeToImage(&after, o, nullptr);
    // Turning the finished picture must give the same pixels as turning the document and
    // compositing it again. From here on before is 170 by 300, like after.
    before.Rotate90CW(nullptr);
    int differ = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 170; ++x) differ += before.GetPixel(x, y) != after.GetPixel(x, y);
    EXPECT_EQ(differ, 0);

    auto mirrored = MixedDocument(300, 170);
    mirrored->GetLayerAt(4)->objects.Get(1)->prop.visible = false;
    CImage32 flat(300, 170), flipped(300, 170);
    mirrored->CompositeToImage(&flat, o, nullptr);
    ASSERT_TRUE(mirrored->RotateCanvas(2, nullptr));
    mirrored->CompositeToImage(&flipped, o, nullptr);
    for (int32_t y = 0; y < 170; y += 3)
        for (int32_t x = 0; x < 300; ++x)
            ASSERT_EQ(flat.GetPixel(x, y), flipped.GetPixel(299 - x, y)) << x << "," << y;
}

// Turning the old tiles1 would turn the screen's dots as well. The expected grid is therefore
// screened afresh from the turned levels, over the whole grid from its origin, and tiles1 has to
// match it.
TEST(CanvasReshape, HalftoneTilesAreRebuiltFromTheTurnedLevels) {
    auto doc = MixedDocument(300, 170);
    CMangaLayer* tone = doc->GetLayerAt(2);
    ASSERT_TRUE(doc->RotateCanvas(1, nullptr));
    EXPECT_EQ(tone->tiles1.width, tone->tiles8.width);
    EXPECT_EQ(tone->tiles1.height, tone->tiles8.height);
    CImageTile1 expected;
    expected.Resize(int32_t(tone->tiles8.width), int32_t(tone->tiles8.height));
    BuildHalftoneTiles(tone->halftone, &expected, tone->tiles8, 0, 0, int32_t(expected.width),
                       int32_t(expected.height));
    EXPECT_TRUE(FlattenGrid(tone->tiles1) == FlattenGrid(expected));
}

TEST(CanvasReshape, QuarterTurnMovesLayerOffsets) {
    auto doc = MakeDocument(300, 200, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles32.Resize(50, 40);
    layer->prop.ofsx = 10;
    layer->prop.ofsy = 20;
    doc->RotateCanvas(0, nullptr);
    EXPECT_EQ(doc->width, 200);
    EXPECT_EQ(doc->height, 300);
    // A right turn brings the layer's bottom edge to its left, so the new x is canvas height less
    // old y less layer height, 200 - 20 - 40 = 140. The new y is the old x, 10.
    EXPECT_EQ(layer->prop.ofsx, 140);
    EXPECT_EQ(layer->prop.ofsy, 10);
    EXPECT_EQ(layer->tiles32.width, 40u);
    EXPECT_FALSE(doc->RotateCanvas(5, nullptr));
}

TEST(CanvasReshape, AnchorOffsets) {
    struct Case {
        int32_t canvas, size, anchor, dx, dy;
    };
    // Anchors count a 3 by 3 grid row by row: column anchor % 3 and row anchor / 3 take none, half
    // or all of canvas minus size. Anchor 2, top right, gives (50, 0). A larger size gives
    // negative offsets, (100 - 200) / 2 = -50, and an odd 51 halves to 25.
    const Case cases[] = {{100, 50, 4, 25, 25}, {100, 50, 8, 50, 50}, {100, 200, 4, -50, -50},
                          {101, 50, 4, 25, 25}, {100, 50, 2, 50, 0},  {100, 50, 6, 0, 50}};
    for (const Case& c : cases) {
        auto doc = MakeDocument(c.canvas, c.canvas, 2);
        int32_t dx = -1, dy = -1;
        doc->GetAnchorOffset(c.size, c.size, c.anchor, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.canvas << " " << c.size << " " << c.anchor;
        EXPECT_EQ(dy, c.dy) << c.canvas << " " << c.size << " " << c.anchor;
    }
}

CMangaEngine* gProgressDoc = nullptr;
bool gBusySeen = false;
// Accumulates over the calls, so one call with busy set is enough. Returning false lets the resize
// run to its end.
bool RecordBusy(TProgressInfo) {
    gBusySeen |= gProgressDoc->busy;
    return false;
}

TEST(CanvasReshape, ResizeCropsOrExtendsLayersAndSelections) {
    auto doc = MakeDocument(300, 200, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles8.SetPixel(150, 100, 77);
    doc->GetActiveSelect()->mask.SetPixel(150, 100, 255);
    gProgressDoc = doc.get();
    gBusySeen = false;
    ASSERT_TRUE(doc->ResizeCanvasAnchored(100, 100, 4, &RecordBusy));
    EXPECT_TRUE(gBusySeen);
    EXPECT_FALSE(doc->busy);
    EXPECT_EQ(doc->width, 100);
    EXPECT_EQ(layer->tiles8.width, 100u);
    // The centred crop starts at ((300 - 100) / 2, (200 - 100) / 2) = (100, 50), which moves the
    // pixel from (150, 100) to (50, 50).
    EXPECT_EQ(layer->tiles8.GetPixelBounds(), NRECT(50, 50, 1, 1));
    EXPECT_EQ(doc->GetActiveSelect()->mask.GetPixelBounds(), NRECT(50, 50, 1, 1));

    ASSERT_TRUE(doc->ResizeCanvasAnchored(300, 200, 8, nullptr));  // extend left and up
    // Anchor 8 gives the offset (100 - 300, 100 - 200) = (-200, -100), so (50, 50) moves to (250,
    // 150).
    EXPECT_EQ(layer->tiles8.GetPixelBounds(), NRECT(250, 150, 1, 1));
    EXPECT_EQ(layer->prop.ofsx, 0);
}

TEST(CanvasReshape, ResampleScalesLayersSelectionsAndVectorSizes) {
    auto doc = MakeDocument(200, 100, 2);
    TFillInfo32 fill;
    fill.color = 0xff00ff00;
    doc->GetActiveLayer()->tiles32.FillRectOp(fill, 0, 0, 100, 50);
    TFillInfo8 sel;
    sel.value = 255;
    doc->GetActiveSelect()->mask.FillRectOp(sel, 100, 50, 100, 50);
    int32_t index = 0;
    CMangaLayer* vectors = doc->AddVectorLayer(&index);
    ASSERT_TRUE(doc->ResampleCanvas(400, 50, nullptr));
    EXPECT_EQ(doc->width, 400);
    EXPECT_EQ(doc->height, 50);
    // Each axis has its own factor: x doubles and y halves, so 100 by 50 becomes 200 by 25.
    EXPECT_EQ(doc->GetLayerAt(0)->tiles32.GetPixelBounds(), NRECT(0, 0, 200, 25));
    EXPECT_EQ(doc->GetActiveSelect()->mask.GetPixelBounds(), NRECT(200, 25, 200, 25));
    EXPECT_EQ(vectors->vectorWidth, 400);
    EXPECT_EQ(vectors->vectorHeight, 50);

    // A request beyond the largest canvas scales the layers to the canvas as clamped.
    auto wide = MakeDocument(1000, 10, 2);
    wide->GetActiveLayer()->tiles32.SetPixel(999, 5, 0xff000000);
    ASSERT_TRUE(wide->ResampleCanvas(40000, 10, nullptr));
    EXPECT_EQ(wide->width, 32760);
    EXPECT_EQ(wide->GetActiveLayer()->tiles32.width, 32760u);
}

// Each case starts from a mask with a matching shapeKind, reshapes the document, and expects both
// a given kind and agreement with the new mask. Carrying the old kind over unchanged would fail
// wherever the shape changes.
TEST(CanvasReshape, SelectionStatesStayTrueToTheirMasks) {
    enum Start { kAll, kRect, kSoft, kNone };
    struct Case {
        const char* name;
        Start start;
        std::function<void(CMangaEngine*)> reshape;
        uint8_t state;
    };
    // Adds 20 columns on each side and 10 rows above and below, so a full mask becomes a rectangle
    // inside an empty border.
    const auto extend = [](CMangaEngine* d) { d->ResizeCanvasAnchored(140, 100, 4, nullptr); };
    // The start rectangle covers x 20 to 59 and y 16 to 45; this window keeps x 10 to 59 and y 10
    // to 49, so the rectangle ends up at (10, 6).
    const auto trim = [](CMangaEngine* d) { d->ResizeCanvas(NRECT(10, 10, 50, 40), nullptr); };
    const auto trimAway = [](CMangaEngine* d) { d->ResizeCanvas(NRECT(70, 50, 30, 30), nullptr); };
    const auto halve = [](CMangaEngine* d) { d->ResampleCanvas(50, 40, nullptr); };
    // The left edge falls at 20 * 73 / 100 = 14.6, between pixels, which leaves partly selected
    // edges. Halving puts the rectangle at (10, 8, 20, 15), on whole pixels.
    const auto odd = [](CMangaEngine* d) { d->ResampleCanvas(73, 61, nullptr); };
    const auto turn = [](CMangaEngine* d) { d->RotateCanvas(0, nullptr); };
    const auto mirror = [](CMangaEngine* d) { d->RotateCanvas(2, nullptr); };
    const Case cases[] = {
        {"all, extended", kAll, extend, CMangaSelect::kShapeRect},
        {"all, trimmed", kAll, trim, CMangaSelect::kShapeAll},
        {"all, halved", kAll, halve, CMangaSelect::kShapeAll},
        {"all, resampled", kAll, odd, CMangaSelect::kShapeAll},
        {"all, turned", kAll, turn, CMangaSelect::kShapeAll},
        {"rect, extended", kRect, extend, CMangaSelect::kShapeRect},
        {"rect, trimmed through it", kRect, trim, CMangaSelect::kShapeRect},
        {"rect, trimmed away", kRect, trimAway, CMangaSelect::kShapeNone},
        {"rect, halved", kRect, halve, CMangaSelect::kShapeRect},
        {"rect, resampled to soft edges", kRect, odd, CMangaSelect::kShapeOther},
        {"rect, mirrored", kRect, mirror, CMangaSelect::kShapeRect},
        {"soft, trimmed away", kSoft, trimAway, CMangaSelect::kShapeNone},
        {"soft, turned", kSoft, turn, CMangaSelect::kShapeOther},
        {"nothing, extended", kNone, extend, CMangaSelect::kShapeNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = MakeDocument(100, 80, 2);
        CMangaSelect* s = doc->GetActiveSelect();
        TFillInfo8 fill;
        fill.value = 255;
        switch (c.start) {
            case kAll:
                s->mask.Fill(255);
                s->shapeKind = CMangaSelect::kShapeAll;
                break;
            case kRect:
                s->mask.FillRectOp(fill, 20, 16, 40, 30);
                s->shapeKind = CMangaSelect::kShapeRect;
                break;
            case kSoft:
                s->mask.FillRectOp(fill, 20, 16, 40, 30);
                s->mask.SetPixel(20, 16, 90);
                s->shapeKind = CMangaSelect::kShapeOther;
                break;
            case kNone:
                break;
        }
        ASSERT_TRUE(s->IsShapeTrueToMask());
        c.reshape(doc.get());
        EXPECT_EQ(s->shapeKind, c.state);
        EXPECT_TRUE(s->IsShapeTrueToMask());
    }
}

}  // namespace
}  // namespace tavu
