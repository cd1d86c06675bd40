/*
 * Exercises a layer with real tiles, so nearly all expected values can be worked out by hand from
 * a tile of 128 x 128 pixels at 4, 1 or 1/8 bytes per pixel. A layer carries grids of three depths
 * side by side, and its kind decides which one the counting and copying work on; a vector layer
 * works on its list of objects instead. The raster tests write into a grid, run a rebuild or
 * count, and read back single pixels or sums. The vector tests first fill a layer through
 * MakeObjects, which fixes kinds, selection and current object, and then check queries and edits
 * against the indices given there. Inside a test the steps build on each other, so moving or
 * dropping one changes the numbers expected further down.
 */
#include "document/manga_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "document/manga_select.h"
#include "image/held_keys.h"

namespace tavu {
namespace {

// The reduced levels follow the layer's own grids, and deleting a layer or a selection with tiles
// in every grid and level leaves nothing behind (the leak checker of the test build watches).
TEST(MangaLayer, MipmapsFollowTheGridsAndDieWithTheLayer) {
    auto layer = std::make_unique<CMangaLayer>();
    EXPECT_EQ(layer->kind, 2);
    EXPECT_EQ(layer->mipmap32.levels[0], &layer->tiles32);
    EXPECT_EQ(layer->mipmap8.levels[0], &layer->tiles8);
    EXPECT_EQ(layer->mipmap1.level0, &layer->tiles1);
    layer->tiles32.Resize(300, 300);
    layer->tiles8.Resize(300, 300);
    layer->tiles1.Resize(300, 300);
    layer->tiles32.Fill(0xFF000000u);
    layer->tiles8.Fill(9);
    layer->tiles1.Fill(1);
    // The 32-bit levels are sized explicitly before they are rebuilt, whereas the 8-bit and 1-bit
    // pyramids below get their levels from the quadrant build alone, so both ways of making levels
    // are covered.
    layer->mipmap32.ResizeLevels();
    layer->mipmap32.RebuildLevels();
    layer->mipmap8.BuildLevelsByQuadrant();
    layer->mipmap1.BuildLevelsByQuadrant();
    // Level 1 of a 300 x 300 grid is 150 x 150, so (149, 149) is its last pixel and fails first if
    // the far edge is cut short.
    EXPECT_EQ(layer->mipmap32.levels[1]->GetPixel(149, 149), 0xFF000000u);
    // A set 1-bit pixel is 1 in its own grid, but the reduced levels hold 8-bit coverage, so a
    // fully set area reads 255 there.
    EXPECT_EQ(layer->mipmap1.levels[2]->GetPixel(0, 0), 255);
    layer.reset();

    // A selection has the same shape of ownership: level 0 points at its own mask and the smaller
    // levels are allocated, so it gets the same teardown check.
    auto select = std::make_unique<CMangaSelect>();
    EXPECT_EQ(select->mipmap.levels[0], &select->mask);
    select->mask.Resize(200, 200);
    select->mask.Fill(255);
    select->mipmap.BuildLevelsByQuadrant();
    EXPECT_EQ(select->mipmap.levels[1]->GetPixel(99, 99), 255);
    select.reset();
}

}  // namespace
}  // namespace tavu

namespace tavu {
namespace {

TEST(MangaLayer, NewLayerDefaultsAndBlendOps) {
    CMangaLayer layer;
    EXPECT_EQ(layer.kind, CMangaLayer::kKind32);
    EXPECT_TRUE(layer.prop.visible);
    EXPECT_EQ(layer.prop.alpha, 255);
    EXPECT_EQ(layer.prop.mode, 0);
    EXPECT_EQ(layer.prop.color, 0xff000000u);
    EXPECT_EQ(layer.prop.halftoneLine, 60);
    EXPECT_EQ(layer.group, -1);
    EXPECT_EQ(layer.vectorWidth, 1);
    EXPECT_EQ(layer.vectorHeight, 1);
    EXPECT_EQ(layer.owner, nullptr);
    for (const auto& h : layer.histograms) {
        EXPECT_EQ(h.size(), 256u);
        for (uint32_t v : h) EXPECT_EQ(v, 0u);
    }

    // mode: clipped op, base op.
    const int ops[][3] = {{0, 12, 25}, {1, 13, 13}, {2, 14, 14}, {3, 23, 23}, {4, 12, 25}, {200, 12, 25}};
    // Modes 4 and 200 have no blend mode of their own and must give the same pair as mode 0. That
    // pair is also the one where the clipped and the base operation differ; for 1, 2 and 3 both
    // are equal.
    for (const auto& op : ops) {
        layer.prop.mode = uint8_t(op[0]);
        EXPECT_EQ(layer.GetBlendOp(), op[1]) << op[0];
        EXPECT_EQ(layer.GetBaseBlendOp(), op[2]) << op[0];
    }

    // Each row is ofsx, ofsy and whether the layer's grid falls on the canvas tile grid. Both
    // offsets must be multiples of 128, negative ones included: -256 is -2 x 128 and passes, while
    // a single -1 on one axis is enough to fail.
    const int offsets[][3] = {{-256, 0, 1}, {-100, 0, 0}, {0, 128, 1}, {0, -1, 0}, {384, -128, 1}};
    for (const auto& o : offsets) {
        layer.prop.ofsx = o[0];
        layer.prop.ofsy = o[1];
        EXPECT_EQ(layer.IsOffsetTileAligned(), o[2] == 1) << o[0] << "," << o[1];
    }
}

TEST(MangaLayer, HistogramsCountVisiblePixelsOfWholeTiles) {
    CMangaLayer layer;
    layer.tiles32.Resize(10, 10);  // the tile's pixels beyond 10 x 10 count too
    layer.tiles32.SetPixel(3, 4, 0xFFFF0000u);
    layer.tiles32.SetPixel(300, 4, 0xFF00FF00u);                         // outside: ignored
    // Written through the tile's pixel array because SetPixel ignores positions outside 10 x 10.
    // Index 127 * 128 + 127 is the tile's last pixel, and its alpha of 0 must keep its white out
    // of the counts.
    layer.tiles32.GetTile(0, 0)->pixels[127 * 128 + 127] = 0x00FFFFFFu;  // transparent: nowhere
    layer.MarkChanged();
    EXPECT_TRUE(layer.IsChanged());
    layer.ComputeHistograms();
    EXPECT_FALSE(layer.IsChanged());
    // Table 0 sums the three colour channels and tables 1 to 3 hold one channel each, red first.
    // The one visible pixel, 0xFFFF0000, therefore adds one 255 and two 0s to table 0, a 255 to
    // table 1 and a 0 to tables 2 and 3.
    EXPECT_EQ(layer.histograms[0][255], 1u);
    EXPECT_EQ(layer.histograms[0][0], 2u);
    EXPECT_EQ(layer.histograms[1][255], 1u);
    EXPECT_EQ(layer.histograms[2][0], 1u);
    EXPECT_EQ(layer.histograms[3][0], 1u);
    EXPECT_EQ(layer.histograms[3][255], 0u);

    // 8 bits: every pixel of every tile, zeros included; recounting starts from zero.
    layer.kind = CMangaLayer::kKind8;
    layer.tiles8.Resize(200, 10);
    layer.tiles8.SetPixel(5, 5, 77);
    layer.ComputeHistograms();
    EXPECT_EQ(layer.histograms[0][77], 1u);
    // A width of 200 spans two tiles, but just the first was allocated by SetPixel. An absent tile
    // is not counted, so the zeros are 16384 - 1 and not 32768 - 1.
    EXPECT_EQ(layer.histograms[0][0], 128u * 128u - 1u);
    EXPECT_EQ(layer.histograms[1][255], 0u);
}

TEST(MangaLayer, MemoryUsageIsSixtyFourBitAndCountsFixedTileCosts) {
    // A signed 32-bit sum would overflow at 2 GiB, which is 32768 tiles of 65536 bytes, so the
    // return type is pinned at compile time.
    static_assert(std::is_same_v<decltype(CMangaLayer().GetMemoryUsage()), int64_t>);
    CMangaLayer layer;
    layer.tiles32.Resize(400, 200);
    layer.tiles32.SetPixel(0, 0, 0xff000000u);
    layer.tiles32.SetPixel(200, 0, 0xff000000u);
    layer.tiles32.SetPixel(300, 150, 0xff000000u);
    // The pixels lie in tiles (0, 0), (1, 0) and (2, 1), as 200 / 128 is 1, 300 / 128 is 2 and 150
    // / 128 is 1. A 32-bit tile costs 128 * 128 * 4 = 65536 bytes however few pixels are set in
    // it.
    EXPECT_EQ(layer.GetMemoryUsage(), 3 * 65536 + 4);  // the 1 x 1 view cache adds 4

    layer.mipmap32.ResizeLevels();
    layer.mipmap32.RebuildLevels();
    layer.tiles1.Resize(200, 200);
    layer.tiles1.SetPixel(0, 0, 1);
    layer.viewCache.Resize(10, 3);
    // Starts at level 1 because level 0 is tiles32 itself, whose three tiles are already in the
    // expected sum.
    const int64_t levelTiles = [&] {
        int64_t n = 0;
        for (int i = 1; i <= 7; ++i) n += layer.mipmap32.levels[i]->CountTiles();
        return n;
    }();
    EXPECT_GT(levelTiles, 0);
    // The 1-bit tile adds 128 * 128 / 8 = 2048 bytes, and the 10 x 3 view cache at 4 bytes a pixel
    // adds 120 in place of the earlier 4.
    EXPECT_EQ(layer.GetMemoryUsage(), 3 * 65536 + levelTiles * 65536 + 2048 + 120);

    // A vector layer adds the rasters of its objects.
    CMangaLayer vec;
    vec.kind = CMangaLayer::kKindVector;
    CMangaVector* v = vec.objects.AddNew(nullptr);
    v->tiles8.Resize(300, 300);
    v->tiles8.SetPixel(299, 299, 5);
    EXPECT_EQ(vec.GetMemoryUsage(), 16384 + 4);
}

TEST(MangaLayer, MoveOffsetKeepsToTheLargerAxisWhileShiftIsHeld) {
    CMangaLayer layer;
    struct Case {
        double x, y;
        bool shift;
        double wantX, wantY;
    } cases[] = {
        {3, -5, true, 0.0, -5},
        {3, -5, false, 3, -5},
        {4, -4, true, 4, -4},
        {-7, 2, true, -7, 0.0},
    };
    // Shift drops the axis with the smaller absolute value: for (3, -5) x becomes 0. On a tie, as
    // in (4, -4), neither is dropped.
    for (const Case& c : cases) {
        layer.SetMoveOffset(c.x, c.y);
        EXPECT_EQ(layer.GetMoveOffsetX(c.shift), c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(layer.GetMoveOffsetY(c.shift), c.wantY) << c.x << "," << c.y;
    }
    // Without the argument the program's key reader says whether Shift is held.
    layer.SetMoveOffset(3, -5);
    EXPECT_EQ(layer.GetMoveOffsetX(), 3);
    SetShiftHeldReader([] { return true; });
    EXPECT_EQ(layer.GetMoveOffsetX(), 0.0);
    EXPECT_EQ(layer.GetMoveOffsetY(), -5);
    // The reader is set outside the layer, so it is taken out again; left in place it would report
    // Shift as held to whatever runs later in this process.
    SetShiftHeldReader(nullptr);
    layer.SetMoveOffset(-7, 2);
    // Adding works on the stored pair, which the Shift rule leaves alone: -7 + 1.5 = -5.5 and 2 +
    // 2 = 4.
    layer.AddMoveOffset(1.5, 2);
    EXPECT_EQ(layer.prop.moveX, -5.5);
    EXPECT_EQ(layer.prop.moveY, 4);
}

// A vector layer with objects of the given kinds, the listed ones selected and `current` active.
void MakeObjects(CMangaLayer* layer, std::initializer_list<int8_t> kinds,
                 std::initializer_list<int32_t> selected, int32_t current) {
    layer->kind = CMangaLayer::kKindVector;
    for (int8_t k : kinds) layer->objects.AddNew(nullptr)->prop.kind = k;
    layer->objects.SetCurrent(current);
    // Comes after the adding and SetCurrent, so that any selection those leave behind is gone and
    // just the listed objects end up selected.
    layer->objects.DeselectAll();
    for (int32_t i : selected) layer->objects.selected.SetAt(i, true);
}

TEST(MangaLayer, ObjectQueriesOfAVectorLayer) {
    CMangaLayer layer;
    EXPECT_EQ(layer.GetObjectInsertIndex(), 0);  // raster layer
    int8_t kind = 99;
    EXPECT_FALSE(layer.GetSelectedObjectsKind(&kind));
    layer.kind = CMangaLayer::kKindVector;
    EXPECT_EQ(layer.GetObjectInsertIndex(), 0);  // empty vector layer
    // Success with nothing selected means there is no conflict of kinds, so a caller must preset
    // the output or check the selection itself.
    EXPECT_TRUE(layer.GetSelectedObjectsKind(&kind));
    EXPECT_EQ(kind, 99);  // nothing selected: out untouched
    EXPECT_FALSE(layer.CanMove());

    MakeObjects(&layer, {1, 2, 1, 21, 30}, {2}, 2);
    // New objects go directly above the selection: one past index 2 here, and one past index 3,
    // the higher of the two, further down.
    EXPECT_EQ(layer.GetObjectInsertIndex(), 3);
    EXPECT_TRUE(layer.GetSelectedObjectsKind(&kind));
    EXPECT_EQ(kind, 1);
    // Indices 99 and -1 match no object and are skipped, which leaves 1 and 3 selected. Their
    // kinds are 2 and 21, so there is no common kind to report, though points can still be edited.
    layer.SelectObjects({1, 3, 99, -1});
    EXPECT_EQ(layer.objects.CountSelected(), 2);
    EXPECT_EQ(layer.GetObjectInsertIndex(), 4);
    EXPECT_FALSE(layer.GetSelectedObjectsKind(&kind));
    EXPECT_TRUE(layer.CanEditPoints());

    // The comic page guide alone cannot be moved; a visible other object can; a locked layer never.
    layer.SelectObjects({4});
    EXPECT_FALSE(layer.CanMove());
    EXPECT_FALSE(layer.CanEditPoints());
    layer.SelectObjects({0});
    EXPECT_TRUE(layer.CanMove());
    layer.objects.Get(0)->prop.visible = false;
    EXPECT_FALSE(layer.CanMove());
    // Selects a visible object that is not the guide, so that the lock on the layer is what turns
    // both answers to false.
    layer.SelectObjects({1});
    layer.prop.locked = true;
    EXPECT_FALSE(layer.CanMove());
    EXPECT_FALSE(layer.CanEditPoints());
}

TEST(MangaLayer, DeletingTurningAndScalingObjects) {
    CMangaLayer layer;
    MakeObjects(&layer, {2, 1, 21, 20}, {0, 1, 3}, 3);
    CMangaVector* poly = layer.objects.Get(0);
    poly->points = {{0, 0}, {10, 0}, {10, 10}};
    CMangaVector* stroke = layer.objects.Get(3);
    stroke->strokePoints = {{2, 2, 0.5}, {4, 2, 1.0}};

    double cx = 1, cy = 1;
    // Each object's centre is halved in whole pixels, 11 / 2 = 5, but the mean of the centres
    // keeps its fraction: x is (5 + 3) / 2 = 4 and y is (5 + 2) / 2 = 3.5.
    EXPECT_EQ(layer.GetSelectedPointObjectsCenter(&cx, &cy), 2);  // the rectangle has no points
    // Centres: polygon bounds (0, 0, 11, 11) -> (5, 5); stroke bounds grown by line width 1:
    // (1, 1, 5, 3) -> (3, 2).
    EXPECT_DOUBLE_EQ(cx, 4);
    EXPECT_DOUBLE_EQ(cy, 3.5);

    // A quarter turn about the origin takes (x, y) to (-y, x): (10, 0) goes to (0, 10) and (4, 2)
    // to (-2, 4). The cosine of M_PI / 2 is not exactly 0 in floating point, hence the tolerance.
    layer.RotateSelectedPointObjects(M_PI / 2, 0, 0);
    EXPECT_NEAR(poly->points[1].x, 0, 1e-9);
    EXPECT_NEAR(poly->points[1].y, 10, 1e-9);
    EXPECT_NEAR(stroke->strokePoints[1].x, -2, 1e-9);
    EXPECT_EQ(stroke->strokePoints[1].pressure, 1.0);
    EXPECT_DOUBLE_EQ(layer.objects.Get(1)->rotationTotal, M_PI / 2);  // no points, still counted
    EXPECT_EQ(layer.objects.Get(2)->rotationTotal, 0);                // not selected

    layer.objects.Get(2)->points = {{1, 1}, {3, 5}};
    layer.ScaleObjects(2, 3, true, false);
    EXPECT_EQ(layer.objects.Get(2)->points[1].x, 3);  // not selected
    // With the third argument false unselected objects are scaled too: x is 1 + (3 - 1) * 2 = 5
    // and y is 1 + (5 - 1) * 3 = 13.
    layer.ScaleObjects(2, 3, false, true);
    EXPECT_EQ(layer.objects.Get(2)->points[1].x, 5);  // about its own corner (1, 1)
    EXPECT_EQ(layer.objects.Get(2)->points[1].y, 13);

    CMangaVector foreign;
    CMangaVector* rect = layer.objects.Get(1);
    // An object of no list must be ignored, and one named twice must be deleted once. The object
    // behind it then moves from index 2 to 1, and the selection flags have to shrink and shift
    // along with the list.
    layer.DeleteObjects({&foreign, rect, rect});
    ASSERT_EQ(layer.objects.Count(), 3);
    EXPECT_EQ(layer.objects.selected.count, 3);
    EXPECT_EQ(layer.objects.Get(1)->prop.kind, 21);

    layer.DeleteSelectedObjects();  // the polygon and the stroke
    ASSERT_EQ(layer.objects.Count(), 1);
    EXPECT_EQ(layer.objects.Get(0)->prop.kind, 21);
    // The survivor was not selected before; once the selected ones are gone it becomes both
    // selected and current, so the layer is not left without an active object.
    EXPECT_TRUE(layer.objects.IsSelected(0));
    EXPECT_EQ(layer.objects.items.current, 0);
}

TEST(MangaLayer, CopiesKeepPropertiesPixelsAndObjectSelection) {
    CMangaLayer src;
    src.kind = CMangaLayer::kKind1;
    src.prop.name = "ink";
    src.prop.alpha = 77;
    src.prop.ofsx = -128;
    src.id = 5;
    src.group = 2;
    src.tiles1.Resize(300, 200);
    src.tiles1.SetPixel(250, 150, 1);
    src.mipmap1.ResizeLevels();
    src.mipmap1.RebuildLevels();
    src.thumb8.Resize(30, 20);
    src.thumb8.Fill(9);

    CMangaLayer dst;
    dst.vectorCount = 12;
    dst.tiles32.Resize(10, 10);
    dst.tiles32.SetPixel(1, 1, 0xff00ff00u);
    dst.CopyProperties(src, nullptr);
    EXPECT_EQ(dst.kind, CMangaLayer::kKind1);
    EXPECT_EQ(dst.prop.name, "ink");
    EXPECT_EQ(dst.prop.alpha, 77);
    EXPECT_EQ(dst.prop.ofsx, -128);
    EXPECT_EQ(dst.id, 5);
    EXPECT_EQ(dst.group, 2);
    EXPECT_EQ(dst.vectorWidth, 300);  // the size of the source's own grid
    EXPECT_EQ(dst.vectorHeight, 200);
    EXPECT_EQ(dst.thumb8.width, 30);
    EXPECT_EQ(dst.thumb8.GetPixel(29, 19), 9);
    EXPECT_EQ(dst.vectorCount, 12);                      // kept
    EXPECT_EQ(dst.tiles32.GetPixel(1, 1), 0xff00ff00u);  // no pixels copied
    EXPECT_FALSE(dst.tiles1.HasTiles());

    dst.CopyFrom(src, nullptr);
    EXPECT_EQ(dst.tiles1.GetPixel(250, 150), 1);
    EXPECT_EQ(dst.tiles1.CountTiles(), 1);
    // One set pixel in a block of four gives 255 / 4 = 63.75, rounded to 64, at (250 / 2, 150 /
    // 2).
    EXPECT_EQ(dst.mipmap1.levels[1]->GetPixel(125, 75), 64);
    EXPECT_EQ(dst.mipmap1.levels[1]->width, 150u);

    // An 8-bit layer with a screen: the copy gets its own halftone tiles.
    CMangaLayer tone;
    tone.kind = CMangaLayer::kKind8;
    tone.tiles8.Resize(256, 256);
    tone.tiles8.Fill(200);
    tone.SetHalftone(1, 60, true);
    CMangaLayer toneCopy;
    toneCopy.CopyFrom(tone, nullptr);
    EXPECT_EQ(toneCopy.prop.halftoneType, 1);
    EXPECT_TRUE(toneCopy.halftone.IsSetUp());
    // For an 8-bit layer with a screen the 1-bit grid holds the halftone, so it must have the size
    // of tiles8 and tiles of its own.
    EXPECT_EQ(toneCopy.tiles1.width, 256u);
    EXPECT_TRUE(toneCopy.tiles1.HasTiles());
    EXPECT_EQ(toneCopy.histograms[0][200], 256u * 256u);

    // Vector layers: deep copies of the objects with the same selected ones.
    CMangaLayer vec;
    MakeObjects(&vec, {1, 2, 3, 21}, {1, 3}, 3);
    vec.objects.Get(1)->points = {{1, 2}, {3, 4}, {5, 0}};
    vec.SetVectorSize(640, 480);
    CMangaLayer vecCopy;
    // Copying the properties alone already brings the objects of a vector layer, unlike the pixels
    // of a raster layer above.
    vecCopy.CopyProperties(vec, nullptr);
    ASSERT_EQ(vecCopy.objects.Count(), 4);
    EXPECT_EQ(vecCopy.objects.CountSelected(), 2);
    EXPECT_TRUE(vecCopy.objects.IsSelected(1));
    EXPECT_TRUE(vecCopy.objects.IsSelected(3));
    EXPECT_NE(vecCopy.objects.Get(1), vec.objects.Get(1));
    EXPECT_EQ(vecCopy.objects.Get(1)->points.size(), 3u);
    // Emptying the source's points shows that the copy shares no storage with it.
    vec.objects.Get(1)->points.clear();
    EXPECT_EQ(vecCopy.objects.Get(1)->points.size(), 3u);
    EXPECT_EQ(vecCopy.vectorWidth, 640);
}

}  // namespace
}  // namespace tavu
