#include "document/manga_engine_packed.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_state.h"
#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "image/tile_test_util.h"
#include "platform/memory_backstop.h"

using namespace tavu;
using tavu::testing_util::DocumentState;
using tavu::testing_util::FillSparseRandom;

namespace {

CMangaSelect* AddSelection(CMangaEngine* doc) {
    int32_t index = 0;
    CMangaSelect* s = doc->AddSelection(&index);
    s->mask.Resize(doc->width, doc->height);
    s->mipmap.ResizeLevels();
    s->ResizePreview();
    return s;
}

// Three layers of different depths and two selections: a rectangle in slot 0 and a painted mask
// in slot 1, slot 0 active; layer 1 active.
std::unique_ptr<CMangaEngine> MakeDocument() {
    auto doc = testing_util::MakeDocument(300, 200, CMangaLayer::kKind32);
    FillSparseRandom(&doc->GetActiveLayer()->tiles32, 1);
    int32_t index = 0;
    FillSparseRandom(&doc->AddLayer8(&index)->tiles8, 2);
    doc->GetLayerAt(1)->prop.name = "levels";
    FillSparseRandom(&doc->AddLayer1(&index)->tiles1, 3);
    TFillInfo8 fill;
    fill.value = 255;
    doc->GetSelectAt(0)->mask.FillRectOp(fill, 10, 10, 50, 40);
    doc->GetSelectAt(0)->shapeKind = CMangaSelect::kShapeRect;
    CMangaSelect* second = AddSelection(doc.get());
    FillSparseRandom(&second->mask, 4);
    second->shapeKind = CMangaSelect::kShapeOther;
    doc->selects.SetCurrent(0);
    doc->SetActiveLayer(1);
    doc->dpi = 350;
    return doc;
}

}  // namespace

TEST(MangaEnginePacked, RestoresLayersAndEverySelectionIntoItsOwnSlot) {
    auto doc = MakeDocument();
    const std::string before = DocumentState(*doc);
    CMangaEnginePacked snapshot;
    ASSERT_TRUE(snapshot.Pack(*doc));
    EXPECT_EQ(snapshot.count, 3);
    EXPECT_EQ(snapshot.activeLayer, 1);
    EXPECT_EQ(snapshot.selections.size(), 2u);
    EXPECT_GT(snapshot.GetSize(), snapshot.engine->GetMemoryUsage());

    // What "Resize", "Trimming" and the like do: another canvas, layers gone, selections changed.
    doc->SetCanvasSize(500, 90);
    doc->DeleteLayer(2);
    doc->GetActiveLayer()->prop.name = "renamed";
    doc->GetSelectAt(0)->mask.DeleteTiles();
    doc->GetSelectAt(1)->shapeKind = CMangaSelect::kShapeAll;
    doc->selects.SetCurrent(1);
    doc->dpi = 72;
    // Saved under a name since the snapshot.
    doc->name = "page.svk";
    doc->rev = 4;
    ASSERT_NE(DocumentState(*doc), before);

    ASSERT_TRUE(snapshot.Unpack(doc.get()));
    EXPECT_EQ(DocumentState(*doc), before);
    EXPECT_EQ(doc->name, "page.svk");
    EXPECT_EQ(doc->rev, 4);
    // The outline of each mask is rebuilt, and the selection copy follows the active selection.
    EXPECT_FALSE(doc->GetSelectAt(0)->ants.runs.empty());
    EXPECT_FALSE(doc->GetSelectAt(1)->ants.runs.empty());
    EXPECT_EQ(testing_util::PixelHash(doc->selectCopy), testing_util::PixelHash(doc->GetSelectAt(0)->mask));
}

TEST(MangaEnginePacked, ADocumentWithoutLayersComesBackWithoutLayers) {
    CMangaEngine doc(nullptr, nullptr);
    doc.InitCanvas(64, 64);
    CMangaEnginePacked snapshot;
    ASSERT_TRUE(snapshot.Pack(doc));
    EXPECT_EQ(snapshot.activeLayer, -1);
    int32_t index = 0;
    doc.AddLayer32(&index);
    ASSERT_TRUE(snapshot.Unpack(&doc));
    EXPECT_EQ(doc.GetLayerCount(), 0);
    EXPECT_EQ(doc.width, 64);
}

TEST(MangaEnginePacked, ADamagedPartLeavesTheDocumentUnchanged) {
    auto doc = MakeDocument();
    CMangaEnginePacked snapshot;
    ASSERT_TRUE(snapshot.Pack(*doc));
    // The last layer's stream loses its end.
    CBitStream& s = snapshot.layers[2]->packed1->stream;
    std::vector<uint8_t> bytes(s.GetBuffer(), s.GetBuffer() + s.GetLength() - 4);
    s.Clear();
    s.WriteBytes(bytes.data(), int64_t(bytes.size()));

    doc->DeleteLayer(0);
    doc->dpi = 72;
    const std::string now = DocumentState(*doc);
    EXPECT_FALSE(snapshot.Unpack(doc.get()));
    EXPECT_EQ(DocumentState(*doc), now);

    CMangaEnginePacked empty;
    EXPECT_FALSE(empty.Unpack(doc.get()));
    EXPECT_EQ(empty.GetSize(), 0);
}

// Taking back a command that added and painted a layer: the layers and masks still as recorded keep
// their very tiles and reduced levels (nothing of them decoded), whatever else of them changed; a
// layer painted and a mask cleared since come back decoded; the document is the recorded one
// throughout.
TEST(MangaEnginePacked, LayersStillAsRecordedKeepTheirTiles) {
    auto doc = MakeDocument();
    doc->GetLayerAt(1)->UpdatePreviews();
    const std::string before = DocumentState(*doc);
    CMangaEnginePacked snapshot;
    ASSERT_TRUE(snapshot.Pack(*doc));
    auto firstTile = [](const auto& grid) {
        for (int32_t i = 0; i < grid.tilesAcross * grid.tilesDown; ++i)
            if (auto* t = grid.GetTile(i % grid.tilesAcross, i / grid.tilesAcross)) return static_cast<const void*>(t);
        return static_cast<const void*>(nullptr);
    };
    const void* tile8 = firstTile(doc->GetLayerAt(1)->tiles8);
    const void* level8 = firstTile(*doc->GetLayerAt(1)->mipmap8.levels[1]);
    const void* tile1 = firstTile(doc->GetLayerAt(2)->tiles1);
    const void* maskTile = firstTile(doc->GetSelectAt(1)->mask);
    ASSERT_NE(maskTile, nullptr);
    ASSERT_NE(tile8, nullptr);
    ASSERT_NE(level8, nullptr);
    ASSERT_NE(tile1, nullptr);

    int32_t index = 0;
    doc->AddLayer32(&index)->tiles32.SetPixel(5, 5, 0xff102030u);
    doc->SetActiveLayer(index);
    doc->GetLayerAt(0)->tiles32.SetPixel(1, 1, 0xff0000ffu);
    doc->GetLayerAt(1)->prop.name = "renamed";
    doc->GetLayerAt(1)->prop.alpha = 40;
    doc->GetSelectAt(0)->mask.DeleteTiles();

    ASSERT_TRUE(snapshot.Unpack(doc.get()));
    EXPECT_EQ(DocumentState(*doc), before);
    EXPECT_EQ(firstTile(doc->GetLayerAt(1)->tiles8), tile8);
    EXPECT_EQ(firstTile(*doc->GetLayerAt(1)->mipmap8.levels[1]), level8);
    EXPECT_EQ(firstTile(doc->GetLayerAt(2)->tiles1), tile1);
    EXPECT_EQ(firstTile(doc->GetSelectAt(1)->mask), maskTile);
    EXPECT_FALSE(doc->GetSelectAt(1)->ants.runs.empty());
    EXPECT_EQ(doc->GetLayerAt(1)->prop.name, "levels");

    // Taking a failed command back, the copy of the active layer (as large as the layer) waits for
    // its first use; an undo makes it at once.
    {
        platform::CUnwindScope unwinding;
        ASSERT_TRUE(snapshot.Unpack(doc.get()));
        EXPECT_TRUE(doc->ActiveCopyPending());
    }
    ASSERT_TRUE(snapshot.Unpack(doc.get()));
    EXPECT_FALSE(doc->ActiveCopyPending());
    EXPECT_EQ(DocumentState(*doc), before);
}
