// The object window's information panel for raster layers, driven with the pointer under the
// offscreen platform: histogram rows, the halftone and binarisation ramps with their captions, the
// red frame of the row under the pointer, and the quick menu that sets the binarisation's lines.
#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/save_state.h"
#include "document/manga_control.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "filters/dither.h"
#include "image/runtime_info.h"
#include "panels/layers/form_object.h"
#include "panels/layers/object_list_view.h"
#include "panels/layers/object_panel_fixture.h"
#include "panels/layers/object_panel_host.h"
#include "platform/app_application.h"
#include "platform/forms_menus.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"

namespace tavu {
namespace {

using namespace platform;

bool IsRed(uint32_t c) {
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return r > g + 40 && r > b + 40;
}

class LayerInfoPanelTest : public ObjectPanelFixture {
protected:
    void SetUp() override {
        ObjectPanelFixture::SetUp();
        child_ = MakeDocumentWindow();
        TObjectPanelHost& host = ObjectPanelHost();
        host.system = &settings_;
        host.activeChild = [this] { return child_; };
        FormObject->Show();
        FormObject->SetClientSize(212, 225);
    }

    // A document whose only layer has the kind; the panel redrawn.
    CMangaLayer* Open(uint8_t kind) {
        EXPECT_TRUE(child_->document->NewDocument(300, 200, kind));
        child_->view.RefreshViewCaches(true, 0, -1);
        CMangaLayer* layer = child_->document->GetActiveLayer();
        layer->ComputeHistograms();
        FormObject->FormResize(FormObject);
        return layer;
    }
    const CImageView& Picture() { return FormObject->view->picture; }
    uint32_t Pixel(int32_t x, int32_t y) { return Picture().GetPixel(x, y); }

    TMDIChild* child_ = nullptr;
};

TEST_F(LayerInfoPanelTest, AOneBitLayerShowsOneRowRampedThroughTheBinarisation) {
    settings_.ditherStyle = CDither::kThreshold;
    const uint8_t language = GetRuntimeInfo().language;
    GetRuntimeInfo().language = 1;
    Open(CMangaLayer::kKind1);
    EXPECT_EQ(FormObject->Caption(), "Layer Info/ Bitmap");
    CDither d = DitherFromSettings(settings_);
    EXPECT_EQ(CMangaViewObject::DitherCaption(d), "Binarization Setting");
    d.SetStyle(CDither::kHalftone);
    EXPECT_EQ(CMangaViewObject::DitherCaption(d), "Binarization Setting (60L)");
    GetRuntimeInfo().language = language;

    // Threshold 128: the left of the ramp white, the right black, and grey below the single row.
    const int32_t w = Picture().width;
    EXPECT_EQ(Pixel(4 + 20, 40), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(w - 20, 40), 0xFF000000u);
    EXPECT_EQ(Pixel(w / 2, 100), 0xFF808080u);

    test::MouseMove(FormObject, 30, 30);
    EXPECT_EQ(FormObject->view->panelHover1, 0);
    EXPECT_TRUE(IsRed(Pixel(0, 30)));
    test::MouseMove(FormObject, 30, 100);
    EXPECT_EQ(FormObject->view->panelHover1, -1);
    EXPECT_FALSE(IsRed(Pixel(0, 30)));
    EXPECT_EQ(Pixel(0, 100), 0xFF808080u);
}

TEST_F(LayerInfoPanelTest, AnEightBitLayerShowsItsScreenInTheRampAndTheCaption) {
    CMangaLayer* layer = Open(CMangaLayer::kKind8);
    const int32_t w = Picture().width;
    EXPECT_EQ(CMangaViewObject::HalftoneCaption(*layer), "Halftone / None");
    // A plain ramp: grey in the middle, dark at the right edge just under the caption (no band).
    const uint32_t middle = Pixel(w / 2, 110);
    EXPECT_NE(middle, 0xFFFFFFFFu);
    EXPECT_NE(middle, 0xFF000000u);
    EXPECT_LT(Pixel(w - 4, 76) & 0xFF, 40u);

    layer->SetHalftone(1, 85, true);
    FormObject->UpdateView();
    EXPECT_EQ(CMangaViewObject::HalftoneCaption(*layer), "Halftone / Circle (85L)");
    // Screened: only black and white in the ramp's middle, and a light band behind the caption.
    int32_t black = 0, white = 0;
    for (int32_t x = w / 2 - 10; x < w / 2 + 10; ++x)
        for (int32_t y = 100; y < 120; ++y) {
            const uint32_t c = Pixel(x, y);
            black += c == 0xFF000000u;
            white += c == 0xFFFFFFFFu;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(black + white, 400);
    EXPECT_GT(Pixel(w - 4, 76) & 0xFF, 180u);
}

TEST_F(LayerInfoPanelTest, ThePointerFramesTheRowUnderItOnAThirtyTwoBitLayer) {
    Open(CMangaLayer::kKind32);
    EXPECT_FALSE(IsRed(Pixel(0, 100)));
    test::MouseMove(FormObject, 40, 100);
    EXPECT_EQ(FormObject->view->panelHover32, 1);
    EXPECT_TRUE(IsRed(Pixel(0, 100)));
    EXPECT_TRUE(IsRed(Pixel(1, 100)));
    EXPECT_FALSE(IsRed(Pixel(0, 30)));
    // The second row is the RGB histogram on dark grey.
    EXPECT_EQ(Pixel(100, 90), 0xFF404040u);
    // Leaving the picture takes the frame away.
    FormObject->view->MouseMove(FormObject, &child_->view, -1, -1);
    EXPECT_EQ(FormObject->view->panelHover32, -1);
    EXPECT_FALSE(IsRed(Pixel(0, 100)));
}

TEST_F(LayerInfoPanelTest, TheQuickMenuSetsTheHalftoneLinesOfOneBitLayersOnly) {
    Open(CMangaLayer::kKind1);
    PushScriptedPopupChoice("L30Item");
    test::MouseDown(FormObject, 30, 30, mbRight);
    test::MouseUp(FormObject, 30, 30, mbRight);
    test::Pump();
    EXPECT_EQ(settings_.ditherLines, 30);
    EXPECT_EQ(settings_.ditherStyle, CDither::kHalftone);

    // Another style, or a plain left release: no menu, the choice waits for the next menu.
    settings_.ditherStyle = CDither::kBayer4;
    PushScriptedPopupChoice("L80Item");
    test::MouseUp(FormObject, 30, 30, mbRight);
    test::Pump();
    EXPECT_EQ(settings_.ditherLines, 30);
    settings_.ditherStyle = CDither::kHalftone;
    test::MouseUp(FormObject, 30, 30, mbLeft);
    test::Pump();
    EXPECT_EQ(settings_.ditherLines, 30);
    // Ctrl with the left button opens it too.
    test::MouseUp(FormObject, 30, 30, mbLeft, ssCtrl);
    test::Pump();
    EXPECT_EQ(settings_.ditherLines, 80);
    EXPECT_TRUE(FormObject->L30Item->Checked());
}

}  // namespace
}  // namespace tavu
