/*
 * Checks the document's state and the notifications that keep data derived from pixels in step
 * with them. The tests paint straight into a layer's or selection's tiles, which updates nothing
 * else, and then call a Notify function or SetActiveLayer. They then look at the active layer's
 * copy, the reduced levels, the dirty rectangle and the changed marks. Several tests leave a pixel
 * outside the notified rectangle, to show that the copy follows the notification and not the tiles
 * themselves.
 */
#include "document/manga_engine.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_util.h"
#include "image/runtime_info.h"

namespace tavu {
namespace {

using testing_util::MakeDocument;

TEST(MangaEngine, ConstructionAndSimpleMembers) {
    CMangaEngine doc(nullptr, nullptr);
    EXPECT_EQ(doc.width, 10);
    EXPECT_EQ(doc.height, 10);
    EXPECT_EQ(doc.dpi, 600);
    EXPECT_EQ(doc.GetName(), "Untitled");
    EXPECT_EQ(doc.reducedScale, 0.25);
    EXPECT_EQ(doc.GetLayerCount(), 0);
    EXPECT_EQ(doc.GetSelectCount(), 0);
    EXPECT_EQ(doc.GetActiveLayer(), nullptr);
    EXPECT_EQ(doc.GetActiveLayerIndex(), -1);
    EXPECT_FALSE(doc.busy);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.dirtyRect.IsEmpty());
    EXPECT_EQ(doc.GetOverlay(0), nullptr);

    // Zero and negative values fall back to 600, the resolution a new document starts with; 72 is
    // kept.
    for (const auto& c : {std::pair{0, 600}, std::pair{-5, 600}, std::pair{72, 72}}) {
        doc.SetDpi(c.first);
        EXPECT_EQ(doc.GetDpi(), c.second) << c.first;
    }
    // Both arguments are changed in place and held to 1 to 32760, each on its own: 0 becomes 1
    // while 40000 becomes 32760.
    int32_t w = 0, h = 40000;
    ClampCanvasSize(w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 32760);
    w = 32761, h = -3;
    ClampCanvasSize(w, h);
    EXPECT_EQ(w, 32760);
    EXPECT_EQ(h, 1);

    // Without an active layer SetModified marks only the document; the layer list is untouched.
    doc.SetActiveLayer(0);
    doc.SetModified();
    EXPECT_TRUE(doc.modified);

    // The dirty area grows to the box around both rectangles. They span x from 0 to 7 and y from 1
    // to 7, hence a width of 7 and a height of 6.
    doc.AddDirtyRect(5, 5, 2, 2);
    doc.AddDirtyRect(0, 1, 1, 1);
    EXPECT_EQ(doc.dirtyRect, NRECT(0, 1, 7, 6));
    doc.InvalidateCanvas();
    EXPECT_EQ(doc.dirtyRect, NRECT(0, 0, 10, 10));

    // The document owns the overlays put into its slots, so the test never deletes them itself.
    doc.overlays[0] = new COverlayImage;
    doc.overlayCount = 1;
    EXPECT_EQ(doc.GetOverlay(0), doc.overlays[0]);
    EXPECT_EQ(doc.GetOverlay(1), nullptr);
    EXPECT_EQ(doc.GetOverlay(-1), nullptr);
    doc.DeleteOverlays();
    EXPECT_EQ(doc.GetOverlayCount(), 0);
    doc.overlays[1] = new COverlayImage;  // left for the destructor
}

TEST(MangaEngine, CopyPropertiesTakesTheBookkeepingAsStored) {
    CMangaEngine a(nullptr, nullptr), b(nullptr, nullptr);
    a.modified = true;
    a.name = "page.svk";
    a.createTime = 1234;
    a.rev = 7;
    a.width = 40000;  // as stored, not clamped
    a.height = 20;
    a.dpi = 350;
    // layerCount is copied as a plain number; neither document has any layers here.
    a.layerCount = 9;
    b.CopyProperties(a);
    EXPECT_TRUE(b.modified);
    EXPECT_EQ(b.name, "page.svk");
    EXPECT_EQ(b.createTime, 1234);
    EXPECT_EQ(b.rev, 7);
    EXPECT_EQ(b.width, 40000);
    EXPECT_EQ(b.height, 20);
    EXPECT_EQ(b.dpi, 350);
    EXPECT_EQ(b.layerCount, 9);
}

TEST(MangaEngine, SetActiveLayerClampsSelectsAloneAndRecountsTheLayerLeft) {
    CMangaEngine empty(nullptr, nullptr);
    empty.InitCanvas(100, 100);
    empty.SetActiveLayer(3);  // no layers: nothing
    EXPECT_EQ(empty.GetActiveLayer(), nullptr);

    auto doc = MakeDocument(300, 200, 2);
    int32_t index = 0;
    doc->AddLayer8(&index);
    doc->AddLayer1(&index);
    ASSERT_EQ(doc->GetLayerCount(), 3);
    struct Case {
        // Requests are clamped to the three layers present: -3 becomes 0 and 999 becomes 2.
        int32_t request, want;
    } cases[] = {{-3, 0}, {999, 2}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        // Extra layers are selected before each request, so a count of 1 afterwards shows that the
        // old selection was dropped.
        doc->layers.selected.SetAt(0, true);
        doc->layers.selected.SetAt(2, true);
        doc->SetActiveLayer(c.request);
        EXPECT_EQ(doc->GetActiveLayerIndex(), c.want) << c.request;
        EXPECT_EQ(doc->layers.CountSelected(), 1) << c.request;
        EXPECT_TRUE(doc->layers.IsSelected(c.want)) << c.request;
    }

    // The copy of the active layer's depth holds its pixels, the others are empty, and the
    // stroke buffers take the layer's size.
    CMangaLayer* ink = doc->GetLayerAt(1);
    // Layer 0 is active at this point, so this pixel can reach the copy only through the
    // activation that follows.
    ink->tiles8.SetPixel(250, 150, 40);
    doc->SetActiveLayer(1);
    EXPECT_EQ(doc->ActiveCopy8().GetPixel(250, 150), 40);
    EXPECT_FALSE(doc->ActiveCopy32().HasTiles());
    EXPECT_FALSE(doc->ActiveCopy1().HasTiles());
    EXPECT_EQ(doc->strokeBuffer8.width, 300u);
    EXPECT_EQ(doc->workMaskA.width, 300u);

    // Leaving a changed layer recounts its histograms.
    ink->MarkChanged();
    doc->SetActiveLayer(0);
    EXPECT_FALSE(ink->IsChanged());
    // The one painted pixel has the value 40, so bin 40 holds 1.
    EXPECT_EQ(ink->histograms[0][40], 1u);
}

TEST(MangaEngine, RectangleNotificationMarksDirtyAreaAndUpdatesTheCopy) {
    auto doc = MakeDocument(400, 300, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    // The rectangle passed to the notification is in layer coordinates. The offset moves it to
    // (100, 50) on the canvas for the dirty area, while the copy keeps layer coordinates.
    layer->prop.ofsx = 100;
    layer->prop.ofsy = 50;
    doc->dirtyRect.Clear();
    doc->modified = false;
    layer->changed = false;

    layer->tiles32.SetPixel(5, 5, 0xff112233u);
    layer->tiles32.SetPixel(300, 200, 0xff445566u);  // outside the rectangle
    // A leftover stroke pixel, which the notification has to clear away.
    doc->strokeBuffer32.SetPixel(1, 1, 0xffffffffu);
    NotifyLayerRectChanged(doc.get(), layer, 0, 0, 10, 10);
    EXPECT_EQ(doc->dirtyRect, NRECT(100, 50, 10, 10));
    EXPECT_TRUE(doc->modified);
    EXPECT_TRUE(layer->IsChanged());
    EXPECT_EQ(doc->ActiveCopy32().GetPixel(5, 5), 0xff112233u);
    EXPECT_EQ(doc->ActiveCopy32().GetPixel(300, 200), 0u);  // only the rectangle was copied
    EXPECT_FALSE(doc->strokeBuffer32.HasTiles());

    // The layer's whole grid replaces the copy: tiles absent in the layer are absent in it.
    layer->tiles32.DeleteTile(0, 0);
    // This pixel is in the copy but not in the layer. The layer now holds just the tile with (300,
    // 200), so the count of 1 below shows that its missing tiles were taken over too.
    doc->ActiveCopy32().SetPixel(390, 10, 0xffffffffu);
    NotifyLayerRectChanged(doc.get(), layer, 0, 0, 400, 300);
    EXPECT_EQ(doc->ActiveCopy32().CountTiles(), 1);
    EXPECT_EQ(doc->ActiveCopy32().GetPixel(300, 200), 0xff445566u);
    EXPECT_EQ(doc->ActiveCopy32().GetPixel(5, 5), 0u);
}

// A copy left to its first use is made from the layer as it is then, with the changes notified
// meanwhile; a copy made is updated by rectangle as before.
TEST(MangaEngine, ACopyLeftForLaterHoldsTheLayerAtItsFirstUse) {
    auto doc = MakeDocument(400, 300, 2);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles32.SetPixel(5, 5, 0xff112233u);
    // The copy is not made here but at the first ActiveCopy32() call below. That is why it holds
    // both the pixel painted before this line and the one painted after it.
    doc->SetActiveLayerCopyingLater(0);
    layer->tiles32.SetPixel(300, 200, 0xff445566u);
    NotifyLayerRectChanged(doc.get(), layer, 300, 200, 1, 1);
    EXPECT_EQ(doc->ActiveCopy32().GetPixel(5, 5), 0xff112233u);
    EXPECT_EQ(doc->ActiveCopy32().GetPixel(300, 200), 0xff445566u);
    // Painted without a notification once the copy exists, so the copy must still read 0 there.
    layer->tiles32.SetPixel(6, 6, 0xff778899u);
    EXPECT_EQ(doc->ActiveCopy32().GetPixel(6, 6), 0u) << "made once";
}

TEST(MangaEngine, WholeLayerNotificationsRefreshTheCopy) {
    auto doc = MakeDocument(200, 200, 1);
    CMangaLayer* layer = doc->GetActiveLayer();
    layer->tiles8.SetPixel(10, 10, 99);
    doc->dirtyRect.Clear();

    // Without refreshing the copy, the canvas is not invalidated either.
    NotifyLayerChangedEx(doc.get(), layer, false);
    // The document is marked and the levels are rebuilt even so; just the copy and the dirty area
    // are left alone.
    EXPECT_EQ(doc->ActiveCopy8().GetPixel(10, 10), 0);
    EXPECT_TRUE(doc->dirtyRect.IsEmpty());
    EXPECT_TRUE(doc->modified);
    // Level 1 halves each side, so (5, 5) averages the 2 x 2 block at (10, 10). One pixel of 99
    // and three of 0 give 99 / 4, cut down to 24.
    EXPECT_EQ(layer->mipmap8.levels[1]->GetPixel(5, 5), 99 / 4);

    NotifyLayerChanged(doc.get(), layer);
    EXPECT_EQ(doc->ActiveCopy8().GetPixel(10, 10), 99);
    EXPECT_EQ(doc->dirtyRect, NRECT(0, 0, 200, 200));

    // The tiles are deleted first; the notification then empties what was derived from them, here
    // the copy and the reduced levels.
    layer->tiles8.DeleteTiles();
    NotifyLayerCleared(doc.get(), layer);
    EXPECT_FALSE(doc->ActiveCopy8().HasTiles());
    EXPECT_FALSE(layer->mipmap8.levels[1]->HasTiles());
    EXPECT_TRUE(layer->IsChanged());
}

TEST(MangaEngine, SelectionNotificationsUpdateLevelsCopyAndMark) {
    auto doc = MakeDocument(300, 300, 2);
    CMangaSelect* select = doc->GetActiveSelect();
    ASSERT_NE(select, nullptr);

    // Two pixels far apart: the first notification covers just the one at (20, 20), the second
    // covers the whole mask.
    select->mask.SetPixel(20, 20, 255);
    select->mask.SetPixel(250, 250, 255);
    NotifySelectionRectChanged(doc.get(), select, 0, 0, 30, 30);
    EXPECT_EQ(doc->selectCopy.GetPixel(20, 20), 255);
    EXPECT_EQ(doc->selectCopy.GetPixel(250, 250), 0);  // outside the rectangle
    EXPECT_EQ(select->IsChanged(), 1);

    // The mark is reset so that the second notification has to set it again by itself.
    select->SetChanged(0);
    NotifySelectionChanged(doc.get(), select, 0, 0, 300, 300);
    EXPECT_EQ(doc->selectCopy.GetPixel(250, 250), 255);
    EXPECT_EQ(select->IsChanged(), 1);

    select->mask.Fill(255);
    NotifySelectionFilled(doc.get(), select);
    // A mask filled with 255 averages to 255 at every reduction, so one pixel of a level is enough
    // to check.
    EXPECT_EQ(select->mipmap.levels[3]->GetPixel(0, 0), 255);
    EXPECT_EQ(select->preview.GetPixel(0, 0), 255);
    EXPECT_EQ(doc->selectCopy.GetPixel(299, 0), 255);

    select->mask.DeleteTiles();
    NotifySelectionCleared(doc.get(), select);
    EXPECT_FALSE(select->mipmap.levels[3]->HasTiles());
    EXPECT_EQ(select->preview.GetPixel(0, 0), 0);
    EXPECT_FALSE(doc->selectCopy.HasTiles());
}

}  // namespace
}  // namespace tavu
