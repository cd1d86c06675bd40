/*
 * Walks one counter through marking, clearing and resetting, checking that columns and rows are
 * counted independently.
 */
#include "image/step_coverage.h"

#include <gtest/gtest.h>

using tavu::TStepCoverage;

TEST(StepCoverage, CoveredOnceThresholdSlotsAreReached) {
    TStepCoverage c;
    EXPECT_EQ(c.threshold, 1);
    EXPECT_EQ(c.column, TStepCoverage::kUnset);
    EXPECT_EQ(c.lastX, TStepCoverage::kUnset);
    EXPECT_FALSE(c.ColumnCovered());
    c.threshold = 3;
    // The first and last slots make two marks, one short of the threshold of 3.
    c.columnSlots[0] = c.columnSlots[19] = 1;
    EXPECT_FALSE(c.ColumnCovered());
    c.columnSlots[7] = 1;
    EXPECT_TRUE(c.ColumnCovered());
    EXPECT_FALSE(c.RowCovered());
    c.rowSlots[1] = c.rowSlots[2] = c.rowSlots[3] = 1;
    EXPECT_TRUE(c.RowCovered());
    // Clearing the columns must leave the row marks in place.
    c.ClearColumnSlots();
    EXPECT_FALSE(c.ColumnCovered());
    EXPECT_TRUE(c.RowCovered());
    c.column = 5;
    c.Reset();
    EXPECT_FALSE(c.RowCovered());
    EXPECT_EQ(c.column, TStepCoverage::kUnset);
    EXPECT_EQ(c.threshold, 3);  // the threshold survives a reset
}
