// The colour, palette, tool palette and tool options windows driven as a user drives them: clicks on
// the colour square and the swatches, on the palette's icons and the options' slider, and the sets
// written at close and read at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/tool_state.h"
#include "input/manga_event.h"
#include "panels/brushes/brush_panels.h"
#include "panels/brushes/form_color.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_resource.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/brushes/palette_file.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_test_util.h"
#include "panels/brushes/panel_text.h"
#include "platform/clipboard.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_image.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/forms_up_down.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/config_file.h"
#include "support/manga_system.h"

namespace tavu {
namespace {

using namespace platform;

class PanelFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
        GetCurrentTool().Clear();
        Start();
    }
    void TearDown() override {
        Stop();
        BrushPanelHost() = TBrushPanelHost();
        GetCurrentTool().Clear();
    }
    // The windows as the program creates them, over the settings folder.
    void Start() {
        paint_ = std::make_unique<CMangaControl>();
        TBrushPanelHost& host = BrushPanelHost();
        host.config = &config_;
        host.settingsFolder = folder_.Path() + "/";
        host.paintState = paint_.get();
        host.system = &system_;
        ConnectBrushToolWindows();
        resource_ = std::make_unique<TFormResource>();
        prop_ = std::make_unique<TFormPaletteProp>();
        color_ = std::make_unique<TFormColor>();
        color_->DoCreate();
        palette_ = std::make_unique<TFormPalette>();
        palette_->DoCreate();
        toolbar_ = std::make_unique<TFormToolbar>();
        toolbar_->DoCreate();
        control_ = std::make_unique<TFormControl>();
        control_->DoCreate();
        toolbar_->SelectTool(0, false);
        test::Pump();
    }
    // The main window's close: every window saves, then the program ends.
    void Stop() {
        if (!color_) return;
        color_->SavePlacement();
        toolbar_->SavePlacement();
        control_->SavePlacement();
        palette_->SaveState();
        control_.reset();
        toolbar_.reset();
        palette_.reset();
        color_.reset();
        prop_.reset();
        resource_.reset();
    }
    void ClickTool(int index) {
        test::Click(toolbar_.get(), (index % 2) * 24 + 5, (index / 2) * 22 + 5);
    }

    TScratchFolder folder_;
    CConfigFile config_;
    CMangaSystem system_;
    std::unique_ptr<CMangaControl> paint_;
    std::unique_ptr<TFormResource> resource_;
    std::unique_ptr<TFormPaletteProp> prop_;
    std::unique_ptr<TFormColor> color_;
    std::unique_ptr<TFormPalette> palette_;
    std::unique_ptr<TFormToolbar> toolbar_;
    std::unique_ptr<TFormControl> control_;
};

TEST_F(PanelFormsTest, ColourSquareAndSwatchesSetThePaintColours) {
    EXPECT_EQ(paint_->GetForeColor(), 0xFF000000u);
    EXPECT_EQ(color_->LabelDensity->Caption(), "[ 100 % ]");
    EXPECT_EQ(color_->LabelRGB->Caption(), "#000000");
    // The top-right corner of the square under the red hue.
    const int square = color_->PaintBox->Left(), strip = color_->ImageHue->Left();
    test::MouseDown(color_.get(), square + 127, 4);
    test::MouseUp(color_.get(), square + 127, 4);
    EXPECT_EQ(paint_->GetForeColor(), 0xFFFF0000u);
    EXPECT_EQ(color_->LabelR->Caption(), "R : 255");
    EXPECT_EQ(color_->LabelRGB->Caption(), "#FF0000");
    EXPECT_EQ(color_->LabelDensity->Caption(), "");
    // A drag down the hue strip changes the hue of the picked colour.
    test::MouseDown(color_.get(), strip + 6, 4 + 42);
    test::MouseUp(color_.get(), strip + 6, 4 + 42);
    test::MouseDown(color_.get(), square + 127, 4);
    test::MouseUp(color_.get(), square + 127, 4);
    EXPECT_EQ(paint_->GetForeColor(), 0xFF0000FFu);
    // The swatch block, even its empty corner, swaps the colours.
    test::Click(color_.get(), 6 + 38, 4 + 1);
    EXPECT_EQ(paint_->GetForeColor(), 0xFFFFFFFFu);
    EXPECT_EQ(paint_->GetBackColor(), 0xFF0000FFu);
    EXPECT_EQ(color_->LabelDensity->Caption(), "[ 0 % ]");

    paint_->SetForeColor(0xFF12AB0C);
    color_->SyncWithForeColor();
    EXPECT_EQ(color_->LabelRGB->Caption(), "#12AB0C");
    EXPECT_EQ(color_->LabelG->Caption(), "G : 171");
    MemoryClipboardStore store;
    SetClipboardStoreForTesting(&store);
    color_->CopyItemClick(nullptr);
    SetClipboardStoreForTesting(nullptr);
    const std::vector<uint8_t> text = store.formats[kClipboardText];
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("12AB0C", 7));
}

TEST_F(PanelFormsTest, ToolPaletteChoosesToolsAndTheOptionsFollow) {
    EXPECT_TRUE(control_->PanelBrush->Visible());
    ClickTool(13);
    EXPECT_TRUE(GetCurrentTool().IsGradation());
    EXPECT_TRUE(control_->PanelGrad->Visible());
    EXPECT_FALSE(control_->PanelBrush->Visible());
    EXPECT_EQ(control_->ClientHeight(), 85 + 32);
    EXPECT_EQ(control_->LabelTool->Caption(), Sjis(u8"グラデーション"));
    EXPECT_EQ(toolbar_->savedTool.group, TToolState::kGradient);

    GetCurrentTool().objectTool = 4;
    ClickTool(11);
    EXPECT_EQ(GetCurrentTool().group, TToolState::kObject);
    EXPECT_EQ(GetCurrentTool().objectTool, 4);
    test::Click(control_.get(), 10, 32 + 4 + 5 * 20 + 8);  // "フレームの分割"
    EXPECT_TRUE(GetCurrentTool().IsObjectSubTool5());

    ClickTool(23);
    EXPECT_TRUE(GetCurrentTool().IsSelectErase());
    EXPECT_EQ(system_.selectPen, 1);
    EXPECT_EQ(system_.selectPenMode, 1);
    EXPECT_EQ(system_.quickMask, 1);
    EXPECT_TRUE(control_->PanelSelectPen->Visible());
    ClickTool(10);
    EXPECT_TRUE(GetCurrentTool().IsText());
    EXPECT_EQ(system_.selectPen, 0);
    EXPECT_EQ(system_.quickMask, 0);
    EXPECT_TRUE(control_->PanelNone->Visible());

    // Outside the icons or with the right button: no change. (A changed transform is asked about
    // first; the program's test of its menus drives that.)
    test::Click(toolbar_.get(), 60, 5);
    test::MouseDown(toolbar_.get(), 5, 5, mbRight);
    test::MouseUp(toolbar_.get(), 5, 5, mbRight);
    EXPECT_TRUE(GetCurrentTool().IsText());

    // A record that matches no icon counts as the brush.
    GetCurrentTool().group = TToolState::kCommand;
    EXPECT_EQ(toolbar_->CurrentToolIndex(), 0);
    toolbar_->ReapplyCurrentTool();
    EXPECT_EQ(GetCurrentTool().group, TToolState::kBrush);
}

TEST_F(PanelFormsTest, ToolOptionsReachThePaintState) {
    ClickTool(4);  // filled rectangle
    EXPECT_TRUE(control_->PanelFill->Visible());
    EXPECT_FALSE(control_->CheckBoxFillAA->Enabled());  // no rounding: no anti-aliasing
    control_->CheckBoxFillRound->SetChecked(true);
    EXPECT_TRUE(control_->CheckBoxFillAA->Enabled());
    EXPECT_TRUE(paint_->FillRound);

    // The opacity slider dragged to its left end: opacity 0 while the number stops at 1.
    const int sx = control_->PaintBoxFillAlpha->Left(), sy = 32 + control_->PaintBoxFillAlpha->Top() + 5;
    test::MouseDown(control_.get(), sx + 40, sy);
    test::MouseMove(control_.get(), sx - 30, sy, ssLeft);
    test::MouseUp(control_.get(), sx - 30, sy);
    EXPECT_EQ(paint_->FillAlpha, 0);
    EXPECT_EQ(control_->UpDownFillAlpha->Position(), 1);
    control_->EditFillAlpha->SetText("150");
    uint16_t key = 0;
    control_->EditFillAlphaKeyUp(nullptr, key, 0);
    EXPECT_EQ(paint_->FillAlpha, 255);
    EXPECT_EQ(control_->opacitySlider.GetValue(0), 100.0);

    // The timer copies the controls; the width in centimetres follows the resolution.
    control_->UpDownBucketThre->SetPosition(40);
    test::ChooseComboItem(control_->ComboBoxFillWidth, 1);
    control_->EditFillWidth->SetText("1");
    control_->EditFillWidthKeyUp(nullptr, key, 0);
    control_->TimerUpdate->Tick();
    EXPECT_EQ(paint_->FillBucketThreshold, 40);
    EXPECT_NEAR(paint_->FillWidth, 600 / 2.54, 1e-9);
    EXPECT_FALSE(control_->UpDownFillWidth->Enabled());

    // Kept at close and shown again at the next start.
    Stop();
    Start();
    EXPECT_EQ(control_->UpDownBucketThre->Position(), 40);
    EXPECT_EQ(control_->EditFillWidth->Text(), "236");
    EXPECT_EQ(paint_->FillBucketThreshold, 40);
}

TEST_F(PanelFormsTest, PalettesPickAddAndSurviveARestart) {
    paint_->SetForeColor(0xFF336699);
    test::RunSoon([this] {
        prop_->EditName->SetText("sky");
        prop_->SetModalResult(mrOk);
    });
    palette_->SpeedButtonAddClick(nullptr);
    ASSERT_EQ(palette_->sets[0].size(), 1u);
    EXPECT_EQ(palette_->sets[0][0].name, "sky");
    EXPECT_EQ(palette_->LabelName->Caption(), "sky");

    // A channel that is not a number is refused; nothing is added.
    PushScriptedMessageBoxAnswer(1);
    test::RunSoon([this] {
        prop_->EditG->SetText("x");
        prop_->SetModalResult(mrOk);
    });
    palette_->SpeedButtonAddClick(nullptr);
    EXPECT_EQ(palette_->sets[0].size(), 1u);
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);

    // A click on the swatch makes it the foreground colour and the colour window follows.
    paint_->SetForeColor(0xFF000000);
    const int top = palette_->Panel->Height();
    test::MouseMove(palette_.get(), 5, top + 5);
    test::Click(palette_.get(), 5, top + 5);
    EXPECT_EQ(paint_->GetForeColor(), 0xFF336699u);
    EXPECT_EQ(color_->LabelRGB->Caption(), "#336699");
    EXPECT_TRUE(palette_->SpeedButtonDelete->Enabled());
    test::MouseMove(palette_.get(), 5, top + 5);
    EXPECT_EQ(palette_->StatusBar->SimpleText(), "sky");

    // A damaged file of set A is left alone; set B's file goes with its last entry.
    Stop();
    const std::string folder = folder_.Path() + "/";
    std::ofstream(folder + "paletteA.xml") << "<Palette><Color r=";
    CPaletteSet b = {{0xFF010101, "b"}};
    ASSERT_TRUE(WritePaletteFile(folder + "paletteB.xml", b));
    Start();
    EXPECT_EQ(palette_->sets[2].size(), 1u);
    palette_->sets[2].clear();
    palette_->setChanged[2] = true;
    Stop();
    EXPECT_TRUE(std::filesystem::exists(folder + "paletteA.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder + "paletteB.xml"));
    CPaletteSet back;
    ASSERT_TRUE(ReadPaletteFile(folder + "palette.xml", &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].color, 0xFF336699u);
    EXPECT_EQ(back[0].name, "sky");
}

TEST_F(PanelFormsTest, CopyStampPreviewsShowTheSourceAndWhereThePointerTakesFrom) {
    CMangaEngine document(nullptr, nullptr);
    ASSERT_TRUE(document.NewDocument(200, 200, CMangaLayer::kKind32));
    CMangaLayer* layer = document.GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    layer->tiles32.SetPixel(100, 100, 0xFFFF0000);
    layer->tiles32.SetPixel(110, 110, 0xFF00FF00);
    CMangaEvent controller;
    BrushPanelHost().activeDocument = [&document] { return &document; };
    BrushPanelHost().activeController = [&controller] { return &controller; };
    ClickTool(3);  // stamp
    test::ChooseComboItem(control_->ComboBoxStampMode, 0);
    controller.stampSourceSet = true;
    controller.stampSourceX = controller.stampSourceY = 100;
    controller.stampTargetPending = true;  // no click since the source was set
    control_->RefreshPreviews();
    EXPECT_EQ(control_->stampSourcePreview.GetPixel(25, 25), 0xFFFF0000u);
    const uint32_t checker = control_->stampTargetPreview.GetPixel(25, 25);
    EXPECT_TRUE(checker == 0xFFFFFFFFu || checker == 0xFFD0D0D0u);
    controller.stampTargetPending = false;
    controller.stampTargetX = controller.stampTargetY = 50;
    controller.pointerCanvas = {60.0, 60.0};
    control_->RefreshPreviews();
    EXPECT_EQ(control_->stampTargetPreview.GetPixel(25, 25), 0xFF00FF00u);
}

}  // namespace
}  // namespace tavu
