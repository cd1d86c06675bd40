// The snap window driven as a user drives it: clicks on its mode buttons and the define button, the
// page following the tool, the caption and the window's place in the settings.
#include <gtest/gtest.h>

#include <memory>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "image/runtime_info.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_resource.h"
#include "panels/brushes/panel_host.h"
#include "platform/forms_button.h"
#include "platform/forms_paint_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/config_file.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"

namespace tavu {
namespace {

using namespace platform;

// Drives a real window through synthetic clicks and checks the shared snap record, the caption and
// the pictures it leaves behind. The record, settings and document belong to the fixture and reach
// the window through the panel host. The host's callbacks read withDocument_ at each call, so a
// test can take the document away halfway through.
class FormAlignTest : public ::testing::Test {
protected:
    // The host is filled before the window is created, because DoCreate already reads the stored
    // placement from host.config.
    void SetUp() override {
        EnsureTestApp();
        GetCurrentTool().Clear();
        GetRuntimeInfo().language = 1;
        TBrushPanelHost& host = BrushPanelHost();
        host.config = &config_;
        host.align = &align_;
        host.activeDocument = [this]() { return withDocument_ ? doc_.get() : nullptr; };
        host.activeView = [this]() { return withDocument_ ? &view_ : nullptr; };
        doc_ = testing_util::MakeDocument(200, 100, CMangaLayer::kKind32);
        doc_->align = &align_;
        doc_->system = &system_;
        view_.SetDocument(doc_.get());
        view_.SetViewSize(200, 100);
        resource_ = std::make_unique<TFormResource>();
        form_ = std::make_unique<TFormAlign>();
        form_->DoCreate();
        test::Pump();
    }
    // The windows go first, while the host still points at live members. The host is global and
    // its callbacks capture this fixture, so leaving them in place would hand the next test
    // dangling pointers.
    void TearDown() override {
        form_.reset();
        resource_.reset();
        BrushPanelHost() = TBrushPanelHost();
        GetCurrentTool().Clear();
        GetRuntimeInfo().language = 0;
    }
    // Clicks the middle of an 18-pixel button: index 4 gives x = 4 * 18 + 9 = 81. The off button
    // has a paint box of its own, so strip index n stands for mode n + 1.
    void ClickStrip(int index) { test::Click(form_->PaintBoxBrush, index * 18 + 9, 9); }

    CConfigFile config_;
    CMangaAlign align_;
    CMangaSystem system_;
    std::unique_ptr<CMangaEngine> doc_;
    CMangaView view_;
    bool withDocument_ = true;
    std::unique_ptr<TFormResource> resource_;
    std::unique_ptr<TFormAlign> form_;
};

// Strip button 4 must show buttonImages[5], since image 0 is the off picture and is not on the
// strip. Pixel (1, 1) of a button is enough to tell plain from dimmed.
TEST_F(FormAlignTest, ModeButtonsSetTheSnapModeAndTheCaption) {
    EXPECT_EQ(form_->Caption(), "Snap: off");
    EXPECT_FALSE(form_->SpeedButtonBrush->Enabled());
    ClickStrip(4);
    EXPECT_EQ(align_.GetSnapMode(), 5);
    EXPECT_EQ(form_->Caption(), "Snap: Circle");
    EXPECT_TRUE(form_->SpeedButtonBrush->Enabled());
    // The current mode is drawn plain, the others dimmed.
    EXPECT_EQ(form_->stripImage.GetPixel(4 * 18 + 1, 1), form_->buttonImages[5].GetPixel(1, 1));
    EXPECT_NE(form_->stripImage.GetPixel(0 * 18 + 1, 1), form_->buttonImages[1].GetPixel(1, 1));
    ClickStrip(1);
    EXPECT_EQ(align_.GetSnapMode(), 2);
    EXPECT_FALSE(form_->SpeedButtonBrush->Enabled());  // XY has nothing to define
    test::Click(form_->PaintBoxBrushOff, 9, 9);
    EXPECT_EQ(align_.GetSnapMode(), 0);
    EXPECT_EQ(form_->Caption(), "Snap: off");
}

// Choosing mode 6 while the record holds no curve points must start the definition by itself,
// without the define button.
TEST_F(FormAlignTest, CurveWithoutPointsStartsItsDefinition) {
    ClickStrip(5);
    EXPECT_EQ(align_.GetSnapMode(), 6);
    EXPECT_TRUE(align_.active);
    EXPECT_FALSE(form_->SpeedButtonBrush->Enabled());
    // With no document the define button stays off whatever the mode.
    withDocument_ = false;
    // Mode 1 would enable the button if a document were open, as the next test relies on, so a
    // disabled button here can only come from the missing document.
    ClickStrip(0);
    EXPECT_FALSE(form_->SpeedButtonBrush->Enabled());
}

// The guide starts at the centre of the view, cut to whole canvas pixels. Starting again must also
// throw away what an earlier definition left.
TEST_F(FormAlignTest, DefineButtonStartsTheGuide) {
    ClickStrip(0);
    test::Click(form_->SpeedButtonBrush, 5, 5);
    EXPECT_TRUE(align_.active);
    double cx = 0, cy = 0;
    view_.GetCenterCanvasPoint(&cx, &cy);
    EXPECT_EQ(align_.snapX, int32_t(cx));
    EXPECT_EQ(align_.snapY, int32_t(cy));
    EXPECT_FALSE(form_->SpeedButtonBrush->Enabled());  // while defining

    // Ending the first definition by hand lets the following mode click enable the button again.
    align_.active = false;
    align_.curvePoints = {{1, 1}, {5, 5}, {9, 1}};
    ClickStrip(3);  // radial
    // Set after the mode click, so that the zero expected below is the work of the define button.
    align_.constructCount = 3;
    test::Click(form_->SpeedButtonBrush, 5, 5);
    EXPECT_TRUE(align_.active);
    EXPECT_EQ(align_.constructCount, 0);
    EXPECT_TRUE(align_.curvePoints.empty());
}

// Changing the tool state does not notify the window, so the test calls SelectPageForTool itself.
// On the shape page the strip counts as before: button 1 gives shape mode 2.
TEST_F(FormAlignTest, PageFollowsTheToolAndShapeModes) {
    GetCurrentTool().group = TToolState::kGradient;
    form_->SelectPageForTool();
    EXPECT_EQ(form_->page, 1);
    EXPECT_FALSE(form_->SpeedButtonBrush->Visible());
    EXPECT_EQ(form_->Caption(), "Snap: off");
    ClickStrip(1);
    EXPECT_EQ(align_.GetShapeMode(), 2);
    EXPECT_EQ(form_->Caption(), "Snap: Ruler(cm)");
    // Beyond the third button nothing changes, but a definition under way ends.
    align_.active = true;
    ClickStrip(4);
    EXPECT_EQ(align_.GetShapeMode(), 2);
    EXPECT_FALSE(align_.active);
    GetCurrentTool().group = TToolState::kSelect;
    GetCurrentTool().selectTool = 6;  // the selection pen paints with a brush
    form_->SelectPageForTool();
    EXPECT_EQ(form_->page, 0);
    EXPECT_TRUE(form_->SpeedButtonBrush->Visible());
}

// A second window created on the same settings must come up where the first was saved, which
// proves both the writing and the reading.
TEST_F(FormAlignTest, PlacementIsKept) {
    form_->SetBounds(300, 200, form_->Width(), form_->Height());
    form_->SaveSettings();
    int32_t left = 0, top = 0;
    bool visible = false;
    EXPECT_TRUE(config_.GetNum("AlignWindow", "Left", left));
    EXPECT_TRUE(config_.GetNum("AlignWindow", "Top", top));
    EXPECT_TRUE(config_.GetBool("AlignWindow", "Visible", visible));
    EXPECT_EQ(left, 300);
    EXPECT_EQ(top, 200);
    EXPECT_TRUE(visible);
    TFormAlign again;
    again.DoCreate();
    EXPECT_EQ(again.Left(), 300);
    EXPECT_TRUE(again.Visible());
}

}  // namespace
}  // namespace tavu
