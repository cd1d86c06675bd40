// The stroke analysis window driven as a user drives it: shown over a document window's analyser,
// its rows read back from the picture, its menu choosing the hold time and clearing the list.
#include "panels/brushes/form_stroke_analyze.h"

#include <gtest/gtest.h>

#include <memory>

#include "brush/stroke_analyzer.h"
#include "image/plot_pixel.h"
#include "panels/brushes/brush_panels.h"
#include "panels/brushes/panel_host.h"
#include "platform/forms_menus.h"
#include "platform/forms_scroll_bar.h"
#include "platform/services_screen.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/config_file.h"

namespace tavu {
namespace {

using namespace platform;

std::vector<TStrokePoint> Stroke(int32_t n, double pressure, uint32_t time) {
    std::vector<TStrokePoint> points(static_cast<size_t>(n));
    for (TStrokePoint& p : points) {
        p.pressure = pressure;
        p.time = time;
    }
    return points;
}

class StrokeAnalyzeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        TBrushPanelHost& host = BrushPanelHost();
        host.config = &config_;
        host.activeStrokeAnalyzer = [this]() { return active_ ? &analyzer_ : nullptr; };
        form_ = std::make_unique<TFormStrokeAnalyze>();
        form_->DoCreate();
    }
    void TearDown() override {
        form_.reset();
        BrushPanelHost() = TBrushPanelHost();
    }
    void Show() {
        ToggleStrokeAnalyzeWindow();
        test::Pump();
    }

    CConfigFile config_;
    CStrokeAnalyzer analyzer_;
    bool active_ = true;
    std::unique_ptr<TFormStrokeAnalyze> form_;
};

TEST_F(StrokeAnalyzeTest, RowsShowTheNewestStrokeFirst) {
    analyzer_.AddStroke(Stroke(5, 1.0, 100));
    analyzer_.AddStroke(Stroke(3, 0.5, 200));
    Show();
    ASSERT_TRUE(form_->Visible());
    const CImageView& image = form_->view->image;
    EXPECT_EQ(image.width, form_->ClientWidth() - 17);
    EXPECT_EQ(image.height, form_->ClientHeight() - 19);
    // Row 0 is the newest stroke at half pressure: grey columns up to 24 pixels from its bottom.
    const int32_t x = 100;
    EXPECT_EQ(image.GetPixel(x, 47 - 10), 0xFFBEBEBEu);  // white under black at opacity 64
    EXPECT_EQ(image.GetPixel(x, 47 - 30), 0xFFFFFFFFu);
    // Row 1, the older stroke at full pressure, is grey to its top.
    EXPECT_EQ(image.GetPixel(x, 48 + 5), 0xFFBEBEBEu);
    // Below the rows the picture stays grey.
    EXPECT_EQ(image.GetPixel(x, 2 * 48 + 10), 0xFF808080u);
    // Pen tilt needles, every 16 columns: a flat pen with azimuth draws a 32-pixel line to the right
    // from the row's middle, black at its column and fading to nothing at the tip. Before the next
    // needle starts at 16 the first one's opacity at column x is 255 - 255 x / 32 in 16.16 steps:
    // 191 at x = 8 and 135 at x = 15, over the grey of the pressure graph.
    analyzer_.strokes.back()[0].azimuth = 0.25;
    form_->Redraw();
    auto blackOverGraph = [](uint8_t opacity) {
        CImage32 pixel(1, 1);
        pixel.Fill(0xFFBEBEBEu);
        PlotPixelOnTransparent32(&pixel, 0, 0, 0xFF000000u, opacity);
        return pixel.GetPixel(0, 0);
    };
    EXPECT_EQ(image.GetPixel(0, 24), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(8, 24), blackOverGraph(191));
    EXPECT_EQ(image.GetPixel(15, 24), blackOverGraph(135));
}

TEST_F(StrokeAnalyzeTest, ScrollRangeCoversOneRowPerStroke) {
    for (int i = 0; i < 10; ++i) analyzer_.AddStroke(Stroke(2, 1.0, 100));
    Show();
    EXPECT_TRUE(form_->ScrollBarY->Enabled());
    EXPECT_EQ(form_->ScrollBarY->Max(), 10 * 48);
    form_->ScrollBarY->SetPosition(48);
    // The newest stroke has scrolled out; the next one is at the top.
    EXPECT_EQ(form_->view->image.GetPixel(100, 47 - 40), 0xFFBEBEBEu);
}

TEST_F(StrokeAnalyzeTest, MenuSetsTheHoldTimeAndClears) {
    Show();
    test::ChooseMenuItem(form_->Analyze3Item);
    EXPECT_EQ(analyzer_.holdTime, 3000u);
    test::OpenMenu(form_->AnalyzerItem);
    EXPECT_TRUE(form_->Analyze3Item->Checked());
    EXPECT_FALSE(form_->Analyze1Item->Checked());
    test::ChooseMenuItem(form_->AnalyzeHoldItem);
    EXPECT_EQ(analyzer_.holdTime, 0u);
    analyzer_.holdTime = 1234;
    test::OpenMenu(form_->AnalyzerItem);
    for (TMenuItem* item : {form_->AnalyzeHoldItem, form_->Analyze30Item, form_->Analyze10Item, form_->Analyze3Item,
                            form_->Analyze1Item})
        EXPECT_FALSE(item->Checked());
    analyzer_.AddStroke(Stroke(2, 1.0, 100));
    test::ChooseMenuItem(form_->AnalyzeClearItem);
    EXPECT_TRUE(analyzer_.strokes.empty());
    EXPECT_EQ(analyzer_.holdTime, 1234u);
    EXPECT_FALSE(form_->AnalyzeExportItem->Enabled());
}

TEST_F(StrokeAnalyzeTest, WithoutADocumentNothingHappens) {
    active_ = false;
    int wheels = 0;
    BrushPanelHost().forwardWheel = [&](bool, TShiftState, TPoint, bool&) { ++wheels; };
    Show();
    test::ChooseMenuItem(form_->Analyze30Item);
    test::ChooseMenuItem(form_->AnalyzeClearItem);
    EXPECT_EQ(analyzer_.holdTime, 1000u);
    EXPECT_FALSE(form_->ScrollBarY->Enabled());
    bool handled = false;
    form_->FormMouseWheelDown(form_.get(), 0, TPoint{0, 0}, handled);
    EXPECT_EQ(wheels, 1);  // the host decides; it finds no document
}

TEST_F(StrokeAnalyzeTest, PlacementIsKeptAndDefaultsWithoutLeft) {
    form_->SetBounds(30, 40, form_->Width(), form_->Height());
    form_->SetClientSize(250, 300);
    form_->SavePlacement();
    int32_t left = 0;
    EXPECT_TRUE(config_.GetNum("StrokeAnalyzeWindow", "Left", left));
    TFormStrokeAnalyze again;
    again.DoCreate();
    EXPECT_EQ(again.Left(), 30);
    EXPECT_EQ(again.ClientWidth(), 250);
    EXPECT_EQ(again.ClientHeight(), 300);
    EXPECT_FALSE(again.Visible());
    // Without "Left" the other keys are not read.
    CConfigFile bare;
    bare.SetNum("StrokeAnalyzeWindow", "ClientWidth", 400);
    BrushPanelHost().config = &bare;
    TFormStrokeAnalyze fresh;
    fresh.DoCreate();
    EXPECT_EQ(fresh.Left(), 0);
    EXPECT_EQ(fresh.Top(), GetSystemMetrics(SM_CYFULLSCREEN) - fresh.Height());
    EXPECT_EQ(fresh.ClientWidth(), 210);
}

}  // namespace
}  // namespace tavu
