// The brush window and the brush size window driven as a user drives them: a first start offers the
// factory brushes, the sets are written at close and read back, a brush chosen in the list and sized
// on the slider is what a stroke paints with, in the colour picked on the colour square.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "brush/brush_list_file.h"
#include "brush/stroke_driver_test_util.h"
#include "document/manga_control.h"
#include "document/tool_state.h"
#include "panels/brushes/brush_panels.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_color.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_resource.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_test_util.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/config_file.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"

namespace tavu {
namespace {

using namespace platform;

class BrushWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
        GetCurrentTool().Clear();
    }
    void TearDown() override {
        Stop();
        BrushPanelHost() = TBrushPanelHost();
        GetCurrentTool().Clear();
    }
    void Start(const std::string& locale = "ENU") {
        paint_ = std::make_unique<CMangaControl>();
        TBrushPanelHost& host = BrushPanelHost();
        host.config = &config_;
        host.settingsFolder = Folder();
        host.paintState = paint_.get();
        host.system = &system_;
        host.localeLanguage = locale;
        ConnectBrushToolWindows();
        resource_ = std::make_unique<TFormResource>();
        color_ = std::make_unique<TFormColor>();
        color_->DoCreate();
        palette_ = std::make_unique<TFormPalette>();
        palette_->DoCreate();
        toolbar_ = std::make_unique<TFormToolbar>();
        toolbar_->DoCreate();
        control_ = std::make_unique<TFormControl>();
        control_->DoCreate();
        brush_ = std::make_unique<TFormBrush>();
        brush_->DoCreate();
        size_ = std::make_unique<TFormBrushControl>();
        size_->DoCreate();
        FinishBrushPanels(true);
        test::Pump();
    }
    void Stop() {
        if (!brush_) return;
        SaveBrushPanels();
        size_.reset();
        brush_.reset();
        control_.reset();
        toolbar_.reset();
        palette_.reset();
        color_.reset();
        resource_.reset();
    }
    std::string Folder() const { return folder_.Path() + "/"; }
    bool Exists(const char* name) const { return std::filesystem::exists(Folder() + name); }

    TScratchFolder folder_;
    CConfigFile config_;
    CMangaSystem system_;
    std::unique_ptr<CMangaControl> paint_;
    std::unique_ptr<TFormResource> resource_;
    std::unique_ptr<TFormColor> color_;
    std::unique_ptr<TFormPalette> palette_;
    std::unique_ptr<TFormToolbar> toolbar_;
    std::unique_ptr<TFormControl> control_;
    std::unique_ptr<TFormBrush> brush_;
    std::unique_ptr<TFormBrushControl> size_;
};

TEST_F(BrushWindowTest, AFirstStartOffersTheFactoryBrushesAndKeepsThem) {
    Start();
    const CBrushList& set0 = brush_->brushSets.lists[0];
    ASSERT_EQ(set0.size(), 8u);
    const char* names[8] = {"Pen", "Pencil", "AirBrush", "Watercolor", "Edge", "Round", "Blur", "Eraser"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(set0[size_t(i)].name, names[i]);
    EXPECT_EQ(set0[7].size, 8.5);
    EXPECT_EQ(set0[5].type, CBrushInfo::kRound);
    EXPECT_EQ(set0[5].options.count, 3);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(set0[size_t(i)].softEdge, i == 3);
    EXPECT_EQ(paint_->GetBrushInfo(), &set0[0]);  // brush 0 is current after start-up
    EXPECT_EQ(brush_->LabelBrushName->Caption(), "Pen (15 px)");
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(brush_->brushSets.lists[i].empty());

    Stop();
    EXPECT_TRUE(Exists("brush.xml"));
    for (const char* name : {"brushA.xml", "brushB.xml", "brushC.xml", "brushD.xml", "brushE.xml"})
        EXPECT_FALSE(Exists(name));
    Start("JPN");  // read back, not made again in Japanese
    const CBrushList& again = brush_->brushSets.lists[0];
    ASSERT_EQ(again.size(), 8u);
    EXPECT_EQ(again[1].name, "Pencil");
    EXPECT_EQ(again[1].minR, 0.3);
    EXPECT_TRUE(again[1].pressTrans);
    EXPECT_EQ(again[3].type, CBrushInfo::kWatercolor);

    CBrushList japanese;
    CreateDefaultBrushSet(&japanese, true);
    EXPECT_EQ(japanese[0].name, Sjis(u8"ペン"));
    EXPECT_EQ(japanese[7].name, Sjis(u8"消しゴム"));
}

TEST_F(BrushWindowTest, SetFilesThatDoNotLoadAreLeftAlone) {
    std::ofstream(Folder() + "brush.xml") << "<Brushes><Brush name=";
    std::ofstream(Folder() + "brushA.xml") << "not xml at all";
    CBrushList b(1);
    b[0].name = "kept";
    ASSERT_TRUE(WriteBrushListXml(Folder() + "brushB.xml", b));
    Start();
    EXPECT_EQ(brush_->brushSets.lists[0].size(), 8u);  // the factory brushes stand in for set 0
    ASSERT_EQ(brush_->brushSets.lists[2].size(), 1u);
    brush_->brushSets.lists[2].clear();
    brush_->brushSets.changed[2] = true;
    Stop();
    std::ifstream first(Folder() + "brush.xml");
    const std::string text((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<Brushes><Brush name=");
    EXPECT_TRUE(Exists("brushA.xml"));
    EXPECT_FALSE(Exists("brushB.xml"));  // emptied by the user
}

TEST_F(BrushWindowTest, TheChosenBrushPaintsWithItsSizeInThePickedColour) {
    Start();
    // Red from the colour square.
    const int square = color_->PaintBox->Left();
    test::MouseDown(color_.get(), square + 127, 4);
    test::MouseUp(color_.get(), square + 127, 4);
    ASSERT_EQ(paint_->GetForeColor(), 0xFFFF0000u);

    // The list view shows one 20-pixel row per brush under the 80-pixel panel: the pencil is row 1.
    const int top = brush_->PanelBrush->Height();
    test::Click(brush_.get(), 30, top + 20 + 10);
    const CBrushList& set0 = brush_->brushSets.lists[0];
    ASSERT_EQ(paint_->GetBrushInfo(), &set0[1]);
    EXPECT_EQ(paint_->stroke.GetBrushInfo(), &set0[1]);

    // The size slider (83, 4, 120 x 15, 0..100) dragged to 30.
    test::MouseDown(size_.get(), 83 + 10, 10);
    test::MouseMove(size_.get(), 83 + 36, 10, ssLeft);
    test::MouseUp(size_.get(), 83 + 36, 10);
    EXPECT_EQ(set0[1].size, 30.0);
    EXPECT_EQ(set0[1].R, 10.0);
    EXPECT_EQ(size_->StatusBar->SimpleText(), GetMessageText(108) + ": 30.0 [pixel]");
    EXPECT_EQ(brush_->LabelBrushName->Caption(), "Pencil (30 / 10 px)");

    // A stroke as the input controller draws it from the paint state.
    const CBrushInfo& used = *paint_->stroke.GetBrushInfo();
    testing_util::CStrokeDriver driver(32, 200, 120);
    CBrushInfo pen = used;
    pen.pressTrans = false;
    pen.minR = 1.0;
    driver.stroke.SetBrushInfo(&pen);
    driver.info.width = pen.size;
    driver.info.color = paint_->GetForeColor();
    driver.Stroke(uint8_t(pen.type), {{20, 60}, {180, 60}});
    int painted = 0;
    for (int y = 0; y < 120; ++y) {
        const uint32_t p = driver.layer32.GetPixel(100, y);
        if ((p >> 24) > 128) {
            ++painted;
            EXPECT_EQ(p & 0x00FFFFFF, 0x00FF0000u);
        }
    }
    EXPECT_NEAR(painted, 30, 2);

    // A click on the dab preview resets the size to the brush's own.
    test::Click(size_.get(), 63, 63);
    EXPECT_EQ(set0[1].size, 10.0);
    EXPECT_EQ(size_->StatusBar->SimpleText(), Sjis(u8"ブラシサイズをリセットしました"));
}

TEST_F(BrushWindowTest, ToolsChoosePagesAndTheBrushTheSizeWindowEdits) {
    Start();
    test::Click(toolbar_.get(), 24 + 5, 5);  // eraser
    EXPECT_EQ(paint_->stroke.GetBrushInfo(), &paint_->brushes[1]);
    EXPECT_EQ(brush_->page, 0);
    test::Click(toolbar_.get(), 24 + 5, 22 + 5);  // stamp: the pattern page
    EXPECT_EQ(brush_->page, 1);
    EXPECT_EQ(paint_->stroke.GetBrushInfo(), &paint_->brushes[2]);
    test::Click(toolbar_.get(), 5, 2 * 22 + 5);  // filled rectangle: the page stays
    EXPECT_EQ(brush_->page, 1);
    test::Click(toolbar_.get(), 5, 11 * 22 + 5);  // selection pen: brushes again
    EXPECT_EQ(brush_->page, 0);

    // A round brush keeps its size slider at 20 or more.
    test::Click(toolbar_.get(), 5, 5);
    brush_->brushView->SelectBrush(5);
    brush_->ApplyCurrentBrush();
    EXPECT_EQ(size_->view.sizeSlider.lowerLimit, 20.0);
    EXPECT_EQ(size_->ClientHeight(), size_->StatusBar->Height() + 65 + 16 * 3);
    test::MouseDown(size_.get(), 84, 10);
    test::MouseUp(size_.get(), 84, 10);
    EXPECT_EQ(brush_->brushSets.lists[0][5].size, 20.0);

    // Next and previous stop at the ends.
    brush_->brushView->SelectBrush(7);
    brush_->SelectNextBrush();
    EXPECT_EQ(brush_->brushView->selected, 7);
    brush_->brushView->SelectBrush(0);
    brush_->SelectPreviousBrush();
    EXPECT_EQ(brush_->brushView->selected, 0);
}

TEST_F(BrushWindowTest, ABitmapBrushWithoutItsPictureDoesNotPaintWithTheLastOne) {
    Start();
    CImage32 previous(4, 4);
    previous.Fill(0xFF000000);
    brush_->brushBitmap.SetFromImage(previous);  // the picture of the bitmap brush used before
    ASSERT_EQ(brush_->brushBitmap.coverage.width, 4);
    CBrushList& setA = brush_->brushSets.lists[1];
    setA.emplace_back();
    setA.back().SetTypeBitmap();
    setA.back().name = "leaf";
    setA.back().bitmapFile = "missing.png";
    test::ChooseComboItem(brush_->ComboBoxBrush, 1);
    ASSERT_EQ(paint_->GetBrushInfo(), &setA[0]);
    EXPECT_EQ(brush_->brushBitmap.coverage.width, 1);
    EXPECT_EQ(brush_->brushBitmap.coverage.pixels[0], 0);
    EXPECT_EQ(setA[0].tipBitmap, &brush_->brushBitmap);
    EXPECT_NE(brush_->StatusBar->SimpleText().find("missing.png"), std::string::npos);

    // Back on set "--" the brush remembered there is current again; an empty set falls back to the
    // paint state's own brush.
    test::ChooseComboItem(brush_->ComboBoxBrush, 0);
    EXPECT_EQ(paint_->GetBrushInfo(), &brush_->brushSets.lists[0][0]);
    test::ChooseComboItem(brush_->ComboBoxBrush, 2);
    EXPECT_EQ(paint_->GetBrushInfo(), &paint_->brushes[0]);
    EXPECT_EQ(brush_->LabelBrushName->Caption(), "");
}

}  // namespace
}  // namespace tavu
