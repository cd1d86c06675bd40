#include "brush/brush_design.h"

#include <gtest/gtest.h>

using namespace tavu;

namespace {

TEST(BrushDesign, SizeStepsPressureBoxAndStyles) {
    struct Step {
        double from;
        int32_t d;
        double to;
    };
    for (const Step& s : {Step{9.5, 1, 10}, Step{10, 1, 11}, Step{95, 1, 96}, Step{100, -1, 95}, Step{35, -1, 32},
                          Step{10, -1, 9}, Step{1, -1, 1}, Step{500, 1, 500}, Step{200, 1, 210}, Step{3, 1, 3.5}})
        EXPECT_DOUBLE_EQ(StepBrushSize(s.from, s.d, 1), s.to) << s.from << " " << s.d;
    EXPECT_DOUBLE_EQ(StepBrushSize(12, 1, 20), 20);  // the round brush starts at 20
    EXPECT_DOUBLE_EQ(ClampBrushSize(1000, 1), 500);
    EXPECT_DOUBLE_EQ(ClampBrushSize(0, 1), 1);
    EXPECT_DOUBLE_EQ(PressureControlAt(0, 80), 0.01);
    EXPECT_DOUBLE_EQ(PressureControlAt(40, 80), 1.0);
    EXPECT_DOUBLE_EQ(PressureControlAt(79, 80), 3.925);
    // Types outside the style list show as the pen; every list entry comes back to its index.
    EXPECT_EQ(BrushStyleIndexOfType(2), 0);
    EXPECT_EQ(BrushStyleIndexOfType(3), 0);
    for (int32_t i = 0; i < kBrushStyleCount; ++i) {
        CBrushInfo brush;
        ApplyBrushStyleIndex(&brush, i);
        EXPECT_EQ(BrushStyleIndexOfType(brush.type), i);
    }
}

}  // namespace
