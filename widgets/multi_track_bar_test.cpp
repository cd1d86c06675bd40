#include "widgets/multi_track_bar.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

TEST(MultiTrackBar, RangeAndIndices) {
    CMultiTrackBar bar;
    bar.SetRange(5, 5);
    EXPECT_EQ(bar.minimum, 0.0);
    EXPECT_EQ(bar.maximum, 100.0);
    bar.SetRange(10, 60);
    bar.AddThumb(80);  // clamped
    bar.AddThumb(-3);
    EXPECT_EQ(bar.GetValue(0), 60.0);
    EXPECT_EQ(bar.GetValue(1), 10.0);
    EXPECT_EQ(bar.GetValue(-1), 0.0);
    EXPECT_EQ(bar.GetValue(2), 0.0);
    bar.SetValue(2, 30);
    bar.SetValue(-1, 30);
    EXPECT_EQ(bar.values, (std::vector<double>{60.0, 10.0}));
}

TEST(MultiTrackBar, DraggingKeepsOrderAndRange) {
    CMultiTrackBar bar;
    bar.SetBounds(20, 30, 100, 10);
    bar.MouseDown(50, 35);  // no thumbs: no drag
    EXPECT_FALSE(bar.dragging);
    bar.AddThumb(0);
    bar.AddThumb(100);
    bar.MouseDown(19, 35);  // left of the slider
    bar.MouseDown(50, 40);  // below it
    EXPECT_FALSE(bar.dragging);
    bar.MouseMove(70, 35);
    EXPECT_EQ(bar.GetValue(0), 0.0);

    bar.MouseDown(21, 35);  // thumb 0, to the right end
    EXPECT_TRUE(bar.dragging);
    EXPECT_EQ(bar.draggedThumb, 0);
    bar.MouseMove(400, 0);
    EXPECT_EQ(bar.GetValue(0), 99.0);
    bar.MouseUp();
    bar.MouseMove(20, 35);
    EXPECT_EQ(bar.GetValue(0), 99.0);

    bar.SetValue(0, 40);
    bar.MouseDown(119, 35);  // thumb 1, left past thumb 0
    bar.MouseMove(30, 35);
    EXPECT_EQ(bar.GetValue(1), 41.0);
    bar.MouseUp();

    bar.ordered = false;
    bar.MouseDown(61, 35);  // nearest is thumb 1 at 41
    bar.MouseMove(25, 35);
    EXPECT_EQ(bar.GetValue(1), 5.0);
    bar.MouseUp();

    // Past either end of a 0..255 slider the value is exactly an end; equal thumbs pick the lower
    // index.
    CMultiTrackBar levels;
    levels.SetBounds(0, 0, 256, 8);
    levels.SetRange(0, 255);
    levels.AddThumb(128);
    levels.AddThumb(128);
    levels.ordered = false;
    levels.MouseDown(128, 4);
    EXPECT_EQ(levels.draggedThumb, 0);
    levels.MouseMove(-500, 4);
    EXPECT_EQ(levels.GetValue(0), 0.0);
    levels.MouseMove(5000, 4);
    EXPECT_EQ(levels.GetValue(0), 255.0);
}

TEST(MultiTrackBar, RendersBarsLinesAndOutline) {
    CMultiTrackBar bar;
    bar.SetBounds(3, 2, 100, 10);
    bar.AddThumb(0);
    bar.Render();
    EXPECT_EQ(bar.view.GetPixel(1, 5), 0xFFFF0000u);  // the two-pixel line at the left end
    EXPECT_EQ(bar.view.GetPixel(2, 5), 0xFFFFFFFFu);  // no bar at the minimum
    bar.SetValue(0, 50);
    CImage32 window(120, 20);
    window.Fill(0xFF00FF00);
    bar.PaintTo(&window);
    EXPECT_EQ(window.GetPixel(3 + 50, 2 + 5), 0xFFFF0000u);
    EXPECT_EQ(window.GetPixel(3 + 52, 2 + 5), 0xFFFFFFFFu);
    const uint32_t bar64 = window.GetPixel(3 + 25, 2 + 5);
    EXPECT_EQ(bar64 >> 16 & 255, 255u);
    EXPECT_LT(bar64 >> 8 & 255, 255u);
    EXPECT_LT(window.GetPixel(3 + 70, 2) & 255, 100u);  // outline
    EXPECT_EQ(window.GetPixel(2, 2), 0xFF00FF00u);      // outside the slider
    EXPECT_EQ(window.GetPixel(103, 5), 0xFF00FF00u);
}

TEST(MultiTrackBar, LowerLimitUnorderedAndCentredThumbs) {
    CMultiTrackBar size;
    size.SetBounds(0, 0, 100, 10);
    size.AddThumb(10);
    size.SetLowerLimit(20);
    EXPECT_EQ(size.GetValue(0), 10.0);  // kept until set again
    size.MouseDown(0, 5);
    EXPECT_EQ(size.GetValue(0), 20.0);
    size.MouseUp();

    CMultiTrackBar levels;
    levels.SetBounds(0, 0, 256, 8);
    levels.SetRange(0, 255);
    for (double v : {0.0, 128.0, 255.0}) levels.AddThumb(v);
    levels.SetValueUnordered(0, 200);  // may pass its neighbour
    EXPECT_EQ(levels.GetValue(0), 200.0);
    levels.SetValueUnordered(0, 100);
    levels.SetValueUnordered(5, 1);
    levels.CentreThumb(1);
    EXPECT_EQ(levels.GetValue(1), 177.5);
    levels.CentreThumb(0);  // no left neighbour
    levels.CentreThumb(2);
    EXPECT_EQ(levels.values, (std::vector<double>{100.0, 177.5, 255.0}));
}

TEST(MultiTrackBar, ThumbPicturesAreKeyedOnBlue) {
    CMultiTrackBar bar;
    bar.SetBounds(0, 0, 100, 10);
    bar.AddThumb(50);
    CImage32 thumb(5, 4);
    thumb.Fill(0xFF0000FF);
    thumb.SetPixel(2, 1, 0xFF00FF00);
    bar.AddThumbImage(thumb, 3);
    bar.Render();
    EXPECT_EQ(bar.view.GetPixel(50, 4), 0xFF00FF00u);  // centred on the value, at its top
    EXPECT_EQ(bar.view.GetPixel(49, 4), 0xFFFFFFFFu);  // blue is transparent
    EXPECT_EQ(bar.view.GetPixel(20, 5), 0xFFFFFFFFu);  // a picture replaces the red bar

    CMultiTrackBar blank;
    blank.SetBounds(0, 0, 100, 10);
    blank.AddThumb(50);
    thumb.Fill(0xFF0000FF);
    blank.AddThumbImage(thumb, 0);
    CMultiTrackBar none;
    none.SetBounds(0, 0, 100, 10);
    none.AddThumb(0);
    none.values.clear();
    blank.Render();
    none.Render();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(blank.view.GetPixel(x, y), none.view.GetPixel(x, y));
}

}  // namespace
}  // namespace tavu
