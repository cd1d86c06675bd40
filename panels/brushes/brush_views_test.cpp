// The brush list view and the brush control view: their layout, hit tests and mouse operations, and
// what they draw, read back from their pictures.
#include <gtest/gtest.h>

#include <vector>

#include "document/brush_info.h"
#include "document/manga_control.h"
#include "panels/brushes/brush_control_view.h"
#include "panels/brushes/brush_list_view.h"
#include "platform/test_app.h"

namespace tavu {
namespace {

std::vector<CBrushInfo> Brushes(int n) {
    std::vector<CBrushInfo> list(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) list[size_t(i)].name = "b" + std::to_string(i);
    return list;
}

class BrushListViewTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureTestApp(); }
    // A grid 200 pixels wide under a 24-pixel panel, drawn once.
    void Grid(int n) {
        list_ = Brushes(n);
        view_.Attach(nullptr, 24, &list_);
        view_.Resize(200, 300, 100, 50);
        view_.Draw(nullptr, false);
    }
    std::vector<CBrushInfo> list_;
    CMangaBrushListView view_;
};

TEST_F(BrushListViewTest, GridHoldsFourCellsPerRowOf200Pixels) {
    Grid(5);
    EXPECT_EQ(view_.columns, 4);
    EXPECT_EQ(view_.rows, 2);
    const struct {
        int x, y, index;
    } hits[] = {{10, 24 + 10, 0}, {165, 24 + 10, -1}, {130, 24 + 49, 3}, {10, 24 + 50, 4},
                {50, 24 + 60, -1}, {10, 23, -1}, {10, 24 + 100, -1}};
    for (const auto& h : hits) EXPECT_EQ(view_.HitTest(h.x, h.y), h.index) << h.x << "," << h.y;
    Grid(4);
    EXPECT_EQ(view_.rows, 1);  // the wrap after the last brush adds no row
    Grid(0);
    EXPECT_EQ(view_.columns, 0);
    EXPECT_EQ(view_.rows, 1);
    EXPECT_EQ(view_.HitTest(5, 30), -1);
}

TEST_F(BrushListViewTest, GridCellShowsDabsMarkAndSize) {
    list_ = Brushes(1);
    CBrushInfo& b = list_[0];
    b.size = b.R = 100;
    b.pressWidth = true;
    b.minR = 0.2;
    b.SetTypeProgram();
    view_.Attach(nullptr, 24, &list_);
    view_.Resize(200, 100, 10, 10);
    view_.Draw(nullptr, false);
    const CImageView& im = view_.listImage;
    // Outer dab radius 18 (scaled from 50), inner 3.6 around (20, 30).
    EXPECT_EQ(im.GetPixel(20, 30), 0xFF000000u);
    EXPECT_EQ(im.GetPixel(20 + 10, 30), 0xFF808080u);
    EXPECT_EQ(im.GetPixel(20, 30 + 17), 0xFF808080u);
    EXPECT_EQ(im.GetPixel(3, 40), 0xFFFFFFFFu);
    // The type mark of a script brush.
    EXPECT_EQ(im.GetPixel(5, 5), BrushTypeColor(CBrushInfo::kProgram));
    EXPECT_EQ(BrushTypeColor(CBrushInfo::kProgram), 0xFFFF3A3Au);
    EXPECT_EQ(BrushTypeColor(15), 0xFFEEE323u);
    EXPECT_EQ(BrushTypeColor(2), BrushTypeColor(8));
    EXPECT_EQ(BrushTypeColor(77), 0xFFFFFFFFu);
    const struct {
        double size;
        const char* text;
    } sizes[] = {{150, "150"}, {12.37, "12.3"}, {10.0, "10"}, {0.5, "0.5"}, {99.99, "99.9"}};
    for (const auto& s : sizes) EXPECT_EQ(BrushSizeText(s.size), s.text);
}

TEST_F(BrushListViewTest, SelectionAndRightButtonMove) {
    Grid(6);
    // A press selects and reports; a press on the selected brush reports nothing.
    TBrushListEvent e = view_.MouseDown(50, 24 + 10, 0);
    EXPECT_EQ(e.changed, 1);
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(view_.MouseDown(50, 24 + 10, 0).changed, 0);
    // Brush 5 (row 1, column 1) moved onto brush 2.
    view_.MouseDown(50, 24 + 60, 1);
    EXPECT_TRUE(view_.dragging);
    view_.MouseMove(90, 24 + 10, 0);
    EXPECT_EQ(view_.hover, 2);
    view_.Draw(nullptr, false);
    e = view_.MouseUp(90, 24 + 10, 1);
    EXPECT_EQ(e.changed, 1);
    EXPECT_EQ(e.index, 2);
    std::vector<std::string> names;
    for (const CBrushInfo& b : list_) names.push_back(b.name);
    EXPECT_EQ(names, (std::vector<std::string>{"b0", "b1", "b5", "b2", "b3", "b4"}));
    EXPECT_EQ(view_.selected, 2);
    EXPECT_EQ(view_.hover, -1);
    EXPECT_FALSE(view_.dragging);
    // A move onto itself changes nothing.
    view_.MouseDown(10, 24 + 10, 1);
    view_.MouseMove(10, 24 + 10, 0);
    EXPECT_EQ(view_.MouseUp(10, 24 + 10, 1).changed, 0);
    EXPECT_EQ(list_[0].name, "b0");
    view_.SelectBrush(6);
    EXPECT_EQ(view_.selected, -1);
    view_.SetHover(9);
    EXPECT_EQ(view_.hover, -1);
}

TEST_F(BrushListViewTest, ListRowsAndModes) {
    list_ = Brushes(3);
    view_.Attach(nullptr, 80, &list_);
    view_.SetViewMode(1);
    view_.SetViewMode(2);
    EXPECT_EQ(view_.GetViewMode(), 1);
    view_.Resize(200, 100, 10, 10);
    view_.SelectBrush(1);
    view_.Draw(nullptr, false);
    EXPECT_EQ(view_.HitTest(150, 80 + 19), 0);
    EXPECT_EQ(view_.HitTest(150, 80 + 20), 1);
    EXPECT_EQ(view_.HitTest(150, 80 + 60), -1);
    // The selected row is tinted blue, the others white; every row has its grey border.
    const uint32_t selected = view_.listImage.GetPixel(190, 30);
    EXPECT_LT(selected & 0xFF00, 0xFF00u);
    EXPECT_EQ(selected & 0xFF, 0xFFu);
    EXPECT_EQ(view_.listImage.GetPixel(190, 10), 0xFFFFFFFFu);
    EXPECT_EQ(view_.listImage.GetPixel(190, 20), 0xFF808080u);
    // Fading washes everything out.
    view_.Draw(nullptr, true);
    EXPECT_GT(view_.listImage.GetPixel(190, 20) & 0xFF, 0xD0u);
}

class BrushControlViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        for (CImageView* icon : {&icons_[0], &icons_[1], &icons_[2]}) icon->Resize(15, 15);
        for (CImageView* check : {&checks_[0], &checks_[1]}) check->Resize(22, 15);
        checks_[0].Fill(0xFF112233u);
        checks_[1].Fill(0xFF445566u);
        paint_.stroke.SetBrushInfo(&brush_);
    }
    void SetupView() {
        view_.Setup(&icons_[0], &icons_[1], &icons_[2], &checks_[0], &checks_[1], &paint_);
        view_.Resize(206, 200);
    }
    uint32_t Preview(int x, int y) const { return view_.viewImage.GetPixel(x, y); }

    CImageView icons_[3];
    CImageView checks_[2];
    CBrushInfo brush_;
    CMangaControl paint_;
    CMangaBrushControlView view_;
};

TEST_F(BrushControlViewTest, PreviewShowsTheDabAtTheZoom) {
    brush_.size = brush_.R = 10;
    brush_.minR = 0.5;
    brush_.alpha = 1.0;
    SetupView();
    view_.Paint(nullptr, 2.0);
    // Outer radius 10 in grey, inner radius 5 in black, white beyond.
    EXPECT_EQ(Preview(32, 32), 0xFF000000u);
    EXPECT_EQ(Preview(32 + 7, 32), 0xFF808080u);
    EXPECT_EQ(Preview(32 + 12, 32), 0xFFFFFFFFu);
    // A size beyond the preview blends it whole; grey then black at the opacity.
    brush_.size = brush_.R = 300;
    brush_.alpha = 0.5;
    view_.Paint(nullptr, 1.0);
    const uint32_t flat = Preview(5, 40);
    EXPECT_EQ(flat, Preview(60, 60));
    EXPECT_LT(flat & 0xFF, 0x80u);
    // The pointer over the preview frames it in red; leaving clears the frame.
    view_.MouseMove(10, 10, 0);
    view_.Paint(nullptr, 1.0);
    const uint32_t framed = Preview(1, 30);
    view_.MouseMove(-1, -1, 0);
    view_.Paint(nullptr, 1.0);
    EXPECT_NE(framed, Preview(1, 30));
    EXPECT_EQ(((framed >> 16) & 0xFF) > (framed & 0xFF), true);
}

TEST_F(BrushControlViewTest, OptionBarsAndCheckBoxes) {
    brush_.SetTypeRound();
    SetupView();
    ASSERT_EQ(brush_.options.count, 3);
    EXPECT_EQ(CMangaBrushControlView::OptionBarRect(0), NRECT(77, 65, 100, 14));
    EXPECT_EQ(CMangaBrushControlView::OptionBarRect(2), NRECT(77, 97, 100, 14));
    view_.MouseDown(90, 70, 0);
    EXPECT_EQ(brush_.options.values[0], 13);
    view_.MouseMove(78, 70, 0);
    EXPECT_EQ(brush_.options.values[0], 5);  // clamped from 1
    view_.MouseMove(400, 70, 0);
    EXPECT_EQ(brush_.options.values[0], 100);
    view_.MouseUp(400, 70);
    view_.MouseMove(90, 70, 0);
    EXPECT_EQ(brush_.options.values[0], 100);  // no drag after the release
    // The bar shows the value: a red marker at 76 + v.
    brush_.options.values[0] = 40;
    view_.Paint(nullptr, 1.0);
    EXPECT_GT((Preview(116, 70) >> 16) & 0xFF, Preview(116, 70) & 0xFF);
    EXPECT_EQ(Preview(150, 70), 0xFFFFFFFFu);

    CBrushInfo bitmap;
    bitmap.SetTypeBitmap();
    paint_.stroke.SetBrushInfo(&bitmap);
    ASSERT_TRUE(CMangaBrushControlView::IsCheckOption(bitmap, 1));
    const int before = bitmap.options.values[1];
    view_.MouseDown(80, 16 + 70, 0);
    view_.MouseUp(80, 16 + 70);
    EXPECT_EQ(bitmap.options.values[1], before == 0 ? 1 : 0);
    view_.Paint(nullptr, 1.0);
    EXPECT_EQ(Preview(80, 16 + 70), bitmap.options.values[1] == 1 ? 0xFF445566u : 0xFF112233u);
}

TEST_F(BrushControlViewTest, SizeSliderStopsAtTheBrushMinimum) {
    brush_.size = 30;
    SetupView();
    view_.MouseDown(100, 10, 0);
    view_.MouseMove(-50, 10, 0);
    EXPECT_EQ(brush_.size, 1.0);
    view_.MouseUp(-50, 10);
    CBrushInfo round;
    round.SetTypeRound();
    paint_.stroke.SetBrushInfo(&round);
    view_.MouseDown(100, 10, 0);
    view_.MouseMove(-50, 10, 0);
    EXPECT_EQ(round.size, 20.0);
    view_.MouseUp(-50, 10);
    // Dragging past the right end goes beyond 100: the slider's upper clamp is off.
    view_.MouseDown(100, 10, 0);
    view_.MouseMove(300, 10, 0);
    EXPECT_GT(round.size, 100.0);
}

}  // namespace
}  // namespace tavu
