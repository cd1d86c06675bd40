/*
 * Checks that a snapshot brings a layer back exactly, for each of the four kinds. The tests paint
 * a layer, pack it, change the layer or the snapshot, then unpack and compare, either through a
 * textual layer state or by looking at the grids. Besides the plain round trip they cover the size
 * charged for a snapshot, halftone tiles that are rebuilt rather than stored, a change of depth
 * between packing and restoring, and a stream that has been cut short.
 */
#include "document/manga_layer_packed.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_state.h"
#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/tile_test_util.h"

using namespace tavu;
using tavu::testing_util::FillSparseRandom;
using tavu::testing_util::LayerState;

namespace {

struct Doc {
    std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    // 300 x 200 is no multiple of the 128-pixel tile on either side, so the 3 x 2 grid has tiles
    // that reach past the layer's edge.
    Doc() { doc->NewDocument(300, 200, CMangaLayer::kKind32); }
    CMangaLayer* Add(uint8_t kind) { return testing_util::AddLayer(doc.get(), kind); }
};

// Different seeds give different content. On a vector layer a call adds three objects to those
// already there, so a second call leaves six and a restore has to bring the count back to three.
void Paint(CMangaLayer* layer, uint32_t seed) {
    if (layer->kind == CMangaLayer::kKind32) FillSparseRandom(&layer->tiles32, seed);
    if (layer->kind == CMangaLayer::kKind8) FillSparseRandom(&layer->tiles8, seed);
    if (layer->kind == CMangaLayer::kKind1) FillSparseRandom(&layer->tiles1, seed);
    if (layer->IsVector()) {
        for (int i = 0; i < 3; ++i) {
            CMangaVector* o = layer->objects.AddNew(nullptr);
            o->SetOwner(layer->owner);
            o->prop.kind = 2;
            o->prop.name = "poly " + std::to_string(seed + uint32_t(i));
            // The seed moves the first point: x is 6 for seed 5 and 78 for seed 77.
            o->points = {{1.0 + seed, 2.0}, {30.0, 4.0 + i}, {12.0, 40.0}};
        }
        // One object that is neither first nor last is selected, so a lost or shifted selection
        // can show in the comparison.
        layer->objects.SelectOnly(1);
    }
}

}  // namespace

TEST(MangaLayerPacked, RestoresEveryKindWithItsPropertiesAndPixels) {
    for (uint8_t kind :
         {CMangaLayer::kKind1, CMangaLayer::kKind8, CMangaLayer::kKind32, CMangaLayer::kKindVector}) {
        Doc d;
        CMangaLayer* layer = d.Add(kind);
        Paint(layer, 5);
        layer->prop.name = "saved";
        layer->prop.alpha = 90;
        layer->group = 3;
        const std::string before = LayerState(*layer);

        CMangaLayerPacked snapshot;
        ASSERT_TRUE(snapshot.Pack(*layer, d.doc.get())) << int(kind);
        EXPECT_EQ(snapshot.width, 300);
        EXPECT_EQ(snapshot.height, 200);
        // Only the packer of the layer's depth exists.
        EXPECT_EQ(snapshot.packed1 != nullptr, kind == CMangaLayer::kKind1);
        EXPECT_EQ(snapshot.packed8 != nullptr, kind == CMangaLayer::kKind8);
        EXPECT_EQ(snapshot.packed32 != nullptr, kind == CMangaLayer::kKind32);

        // Pixels or objects and three properties now differ from the snapshot.
        Paint(layer, 77);
        layer->prop.name = "changed";
        layer->prop.alpha = 255;
        layer->group = -1;
        // Guards the test itself: if the state text missed these changes, the comparisons after
        // the restore would prove nothing.
        ASSERT_NE(LayerState(*layer), before);
        ASSERT_TRUE(snapshot.Unpack(layer, d.doc.get()));
        EXPECT_EQ(LayerState(*layer), before) << int(kind);
        // The snapshot can be restored again.
        ASSERT_TRUE(snapshot.Unpack(layer, d.doc.get()));
        EXPECT_EQ(LayerState(*layer), before) << int(kind);
    }
}

TEST(MangaLayerPacked, SizeIsThePackedStreamOrTheVectorCopysEstimate) {
    Doc d;
    CMangaLayer* raster = d.Add(CMangaLayer::kKind8);
    Paint(raster, 1);
    CMangaLayerPacked a;
    ASSERT_TRUE(a.Pack(*raster, d.doc.get()));
    EXPECT_EQ(a.GetSize(), a.packed8->GetCapacity());
    // The charge is the stream's capacity, which comes in whole steps of 1024 bytes, not the
    // number of bytes written.
    EXPECT_EQ(a.GetSize() % 1024, 0);

    CMangaLayer* vector = d.Add(CMangaLayer::kKindVector);
    Paint(vector, 2);
    CMangaLayerPacked b;
    ASSERT_TRUE(b.Pack(*vector, d.doc.get()));
    EXPECT_EQ(b.GetSize(), b.layer->GetMemoryUsage());

    // A snapshot that was never packed costs nothing and refuses to restore.
    CMangaLayerPacked empty;
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_FALSE(empty.Unpack(raster, d.doc.get()));
}

TEST(MangaLayerPacked, EightBitRestoreRebuildsHalftoneTilesItDidNotStore) {
    Doc d;
    CMangaLayer* layer = d.Add(CMangaLayer::kKind8);
    // A single mid-range tile gives the screen something to draw; the assertion below makes sure
    // that halftone tiles exist before the snapshot is taken.
    layer->tiles8.GetOrCreateTile(0, 0)->Fill(128);
    layer->SetHalftone(1, 60, true);
    layer->UpdateHalftoneTiles();
    ASSERT_TRUE(layer->tiles1.HasTiles());

    CMangaLayerPacked snapshot;
    ASSERT_TRUE(snapshot.Pack(*layer, d.doc.get()));
    EXPECT_EQ(snapshot.packed1, nullptr);
    // With the halftone tiles gone, the final check can pass only if the restore made new ones.
    layer->tiles1.DeleteTiles();
    ASSERT_TRUE(snapshot.Unpack(layer, d.doc.get()));
    EXPECT_TRUE(layer->tiles1.HasTiles());
}

TEST(MangaLayerPacked, RestoringAnotherDepthEmptiesTheGridOfTheFormerOne) {
    // As after undoing a depth conversion: the layer is 8-bit now, the snapshot 32-bit.
    Doc d;
    // The document's first layer is 32-bit, as Doc asks for.
    CMangaLayer* layer = d.doc->GetActiveLayer();
    Paint(layer, 9);
    CMangaLayerPacked snapshot;
    ASSERT_TRUE(snapshot.Pack(*layer, d.doc.get()));
    // The conversion is imitated by hand: the kind changes, the 32-bit tiles go and the 8-bit grid
    // is sized and filled, so the restore has foreign tiles to remove.
    layer->kind = CMangaLayer::kKind8;
    layer->tiles32.DeleteTiles();
    layer->tiles8.Resize(300, 200);
    layer->tiles8.Fill(3);
    ASSERT_TRUE(snapshot.Unpack(layer, d.doc.get()));
    EXPECT_EQ(layer->kind, CMangaLayer::kKind32);
    EXPECT_TRUE(layer->tiles32.HasTiles());
    EXPECT_FALSE(layer->tiles8.HasTiles());
}

TEST(MangaLayerPacked, DamagedTilesLeaveTheTargetUnchanged) {
    Doc d;
    CMangaLayer* layer = d.doc->GetActiveLayer();
    Paint(layer, 4);
    CMangaLayerPacked snapshot;
    ASSERT_TRUE(snapshot.Pack(*layer, d.doc.get()));
    // Cut the stream short.
    const int64_t length = snapshot.packed32->stream.GetLength();
    // The last 8 bytes are left out and the rest is written back, so the packed data ends too
    // early while the property copy stays intact.
    std::vector<uint8_t> bytes(snapshot.packed32->stream.GetBuffer(),
                               snapshot.packed32->stream.GetBuffer() + length - 8);
    snapshot.packed32->stream.Clear();
    snapshot.packed32->stream.WriteBytes(bytes.data(), int64_t(bytes.size()));

    // The layer is changed after packing, so a restore that took even the properties before
    // noticing the damage would alter the state compared below.
    Paint(layer, 8);
    layer->prop.name = "now";
    const std::string now = LayerState(*layer);
    EXPECT_FALSE(snapshot.Unpack(layer, d.doc.get()));
    EXPECT_EQ(LayerState(*layer), now);
}
