#include "brush/stroke_analyzer.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

std::vector<TStrokePoint> Stroke(uint32_t start, uint32_t end) {
    std::vector<TStrokePoint> points(2);
    points[0].time = start;
    points[0].pressure = 0.25;
    points[1].time = end;
    return points;
}

TEST(StrokeAnalyzer, HoldTimeStartsANewList) {
    CStrokeAnalyzer a;
    a.AddStroke(Stroke(100, 500));
    a.AddStroke(Stroke(1499, 1600));  // 999 ms after the last sample: appended
    EXPECT_EQ(a.strokes.size(), 2u);
    EXPECT_EQ(a.strokes[0][0].pressure, 0.25);
    a.AddStroke(Stroke(2600, 2700));  // 1000 ms: the list starts again
    ASSERT_EQ(a.strokes.size(), 1u);
    EXPECT_EQ(a.strokes[0][0].time, 2600u);
    // The gap is unsigned: a clock that wrapped still measures the pause.
    a.AddStroke(Stroke(0xFFFFFFF0u, 0xFFFFFFFFu));
    a.AddStroke(Stroke(5, 6));
    EXPECT_EQ(a.strokes.size(), 2u);
}

TEST(StrokeAnalyzer, ZeroHoldTimeKeepsEverythingUntilCleared) {
    CStrokeAnalyzer a;
    a.holdTime = 0;
    a.AddStroke(Stroke(0, 1));
    a.AddStroke({});
    a.AddStroke(Stroke(900000, 900001));
    EXPECT_EQ(a.strokes.size(), 3u);
    EXPECT_TRUE(a.strokes[1].empty());
    a.Clear();
    EXPECT_TRUE(a.strokes.empty());
    EXPECT_EQ(a.holdTime, 0u);
}

}  // namespace
}  // namespace tavu
