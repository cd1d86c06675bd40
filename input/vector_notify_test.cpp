/*
 * Sends both vector notifications through a controller, its view and that view's document, and
 * checks what each one updates. The test works on one layer and object throughout, so the second
 * call is measured against the state the first one left.
 */
#include "input/vector_notify.h"

#include <gtest/gtest.h>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "input/manga_event.h"
#include "view/manga_view.h"

namespace tavu {
namespace {

using testing_util::MakeDocument;

TEST(VectorNotify, ReachesTheDocumentThroughTheController) {
    auto doc = MakeDocument(200, 100, 2);
    int32_t index = 0;
    CMangaLayer* layer = doc->AddVectorLayer(&index);
    ASSERT_NE(layer, nullptr);
    doc->SetNavigatorSize(100, 50);
    ASSERT_EQ(layer->vectorImage.width, 100);
    CMangaVector* object = doc->InsertVectorObject(layer, 0);
    object->prop.kind = 1;
    object->rect = NRECT(10, 10, 50, 20);

    CMangaView view;
    view.document = doc.get();
    CMangaEvent controller;
    controller.view = &view;
    // The set-up may leave marks of its own, so the rectangle and both flags are cleared; what the
    // checks find then comes from the notification.
    doc->dirtyRect.Clear();
    doc->modified = false;
    layer->changed = false;

    NotifyVectorObjectChanged(&controller, layer, object);
    EXPECT_EQ(doc->dirtyRect, NRECT(0, 0, 200, 100));
    EXPECT_TRUE(doc->modified);
    EXPECT_TRUE(layer->IsChanged());
    EXPECT_EQ(object->thumbnail.width, 40);  // reset: the bounds fitted into 40 x 40
    EXPECT_EQ(object->thumbnail.height, 16);
    // Pixel (20, 10) of the 100-wide reduced image stands for canvas point (40, 20), inside the
    // object's x 10 to 60 and y 10 to 30.
    EXPECT_EQ(layer->vectorImage.GetPixel(20, 10), 0u);  // the reduced image is not redrawn

    NotifyVectorLayerChanged(&controller, layer, nullptr);
    EXPECT_EQ(layer->vectorImage.GetPixel(20, 10) >> 24, 255u);  // drawn at half scale

    // A controller without a view reaches no document.
    CMangaEvent lost;
    doc->modified = false;
    NotifyVectorLayerChanged(&lost, layer, object);
    NotifyVectorLayerChanged(nullptr, layer, object);
    EXPECT_FALSE(doc->modified);
}

}  // namespace
}  // namespace tavu
