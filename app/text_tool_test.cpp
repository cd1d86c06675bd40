// The text tool on the canvas: a click on a vector layer asks for a new text object there, a double
// click on a text object opens its properties, whose preview the object window shows at once; raster
// layers and locked layers take no text.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell_fixture.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/form_object_text.h"
#include "document_window/mdi_child.h"
#include "image/time_ms.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_list_view.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_memo.h"
#include "platform/forms_timer.h"
#include "platform/test_driver.h"
#include "shortcuts/shortcut_commands.h"
#include "vector/manga_vector.h"

namespace tavu {
namespace {

using namespace platform;

// Drives the text tool with simulated mouse input and checks the objects of the layer, the text
// dialog and the picture of the object window. The fixture selects the tool and opens a document
// window, which the helpers then use to add an active vector layer, turn canvas points into window
// points and click there. A test queues its answer to the dialog with RunSoon before the click or
// double click that opens it, and the checks follow once the input has been handled.
class TextTool : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
        ASSERT_NE(toolbar, nullptr);
        toolbar->SelectTool(cmdToolText, true);
        child_ = NewWindow();
        ASSERT_NE(child_, nullptr);
        // At this zoom one window pixel spans four canvas pixels, so canvas distances of 400 and
        // 500 become 100 and 125 in the window.
        child_->SetZoom(0.25);
        test::Pump();
    }
    void TearDown() override {
        // Looked up afresh and checked for null, because GoogleTest runs TearDown even after a
        // failed assertion in SetUp.
        if (auto* toolbar = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar")))
            toolbar->SelectTool(cmdToolBrush, true);
        ShellFixture::TearDown();
    }
    CMangaLayer* AddVectorLayer() {
        int32_t index = 0;
        CMangaLayer* layer = child_->document->AddVectorLayer(&index);
        // The new layer has to be the active one for the clicks that follow to act on it.
        child_->document->SetActiveLayer(index);
        return layer;
    }
    // The window point of a canvas point.
    void WindowPoint(int cx, int cy, int* x, int* y) const {
        double wx = 0, wy = 0;
        child_->view.CanvasToWindow(cx, cy, &wx, &wy);
        *x = int(wx);
        *y = int(wy);
    }
    void Click(int x, int y) {
        test::MouseMove(child_, x, y);
        test::MouseDown(child_, x, y);
        test::MouseUp(child_, x, y);
        test::Pump();
    }
    TMDIChild* child_ = nullptr;
};

TEST_F(TextTool, AClickOnAVectorLayerAddsTextThereAndADoubleClickEditsIt) {
    CMangaLayer* layer = AddVectorLayer();
    int x = 0, y = 0;
    WindowPoint(400, 500, &x, &y);
    // Queued before the click: the text must be filled in and confirmed while the click is being
    // handled, since the object is checked right after it.
    test::RunSoon([] {
        FormObjectText->Memo->SetText("Hello\r\n");
        FormObjectText->BitBtnOk->Click();
    });
    Click(x, y);
    ASSERT_EQ(layer->objects.Count(), 1);
    CMangaVector* text = layer->objects.Get(0);
    EXPECT_EQ(text->prop.kind, TMangaVectorProp::kText);
    // The memo was given a line end after the word; the object's name comes without it.
    EXPECT_EQ(text->prop.name, "Hello");
    EXPECT_TRUE(text->GetBounds().Contains(400, 500)) << "placed at the clicked point";

    // A click on the text places nothing new; a double click opens the text dialog for it.
    bool opened = false;
    test::RunSoon([&] {
        opened = FormObjectText->Visible();
        FormObjectText->Memo->SetText("Changed\r\n");
        FormObjectText->BitBtnOk->Click();
    });
    // One window pixel further is about four canvas pixels, still on the text just placed.
    test::MouseMove(child_, x + 1, y + 1);
    test::DoubleClick(child_, x + 1, y + 1);
    test::Pump();
    EXPECT_TRUE(opened);
    ASSERT_EQ(layer->objects.Count(), 1);
    EXPECT_EQ(layer->objects.Get(0)->prop.name, "Changed");
}

TEST_F(TextTool, ATextPreviewShowsInTheObjectWindowAtOnce) {
    CMangaLayer* layer = AddVectorLayer();
    int x = 0, y = 0;
    WindowPoint(400, 500, &x, &y);
    test::RunSoon([] {
        FormObjectText->Memo->SetText("Hi\r\n");
        FormObjectText->BitBtnOk->Click();
    });
    Click(x, y);
    ASSERT_EQ(layer->objects.Count(), 1);
    FormObject->Show();
    FormObject->FormResize(FormObject);
    test::Pump();
    const CImage32& list = FormObject->view->picture;
    const auto pixels = [&list] {
        // Copies the pixels, as the list picture may be redrawn between the two snapshots.
        // Widening to size_t before multiplying keeps the product from overflowing 32 bits.
        return std::vector<uint32_t>(list.pixels, list.pixels + size_t(list.width) * size_t(list.height));
    };

    // The user types with the preview on and pauses: the object's row shows the new text.
    std::vector<uint32_t> before, after;
    test::RunSoon([&] {
        TFormObjectText& f = *FormObjectText;
        // A click toggles the box, so it is clicked only when the preview is off.
        if (!f.CheckBoxPreview->Checked()) test::Click(f.CheckBoxPreview, 4, 4);
        test::Pump();
        before = pixels();
        f.Memo->SetText("A much longer line of text\r\n");
        // Dates the last edit 600 ms back, so that the direct Tick sees a pause in typing without
        // the test waiting for one.
        f.lastEditTime = GetTimeMs() - 600;
        f.Timer->Tick();
        // Taken before Cancel, which puts the old text back.
        after = pixels();
        f.BitBtnCancel->Click();
    });
    test::MouseMove(child_, x + 1, y + 1);
    test::DoubleClick(child_, x + 1, y + 1);
    test::Pump();
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, after);
    EXPECT_EQ(layer->objects.Get(0)->prop.name, "Hi") << "Cancel put the text back";
}

TEST_F(TextTool, RasterAndLockedLayersTakeNoText) {
    int x = 0, y = 0;
    WindowPoint(400, 500, &x, &y);
    bool asked = false;
    test::RunSoon([&] {
        asked = FormObjectText->Visible();
        // Closes a dialog that did open, leaving the failure to the check of asked below.
        if (asked) FormObjectText->BitBtnCancel->Click();
    });
    Click(x, y);  // the page's 32-bit layer
    CMangaLayer* layer = AddVectorLayer();
    // Locked after it became active, so the same click that adds text in the first test now meets
    // a locked layer.
    layer->prop.locked = true;
    Click(x, y);
    test::Pump();
    EXPECT_FALSE(asked);
    EXPECT_EQ(layer->objects.Count(), 0);
}

}  // namespace
}  // namespace tavu
