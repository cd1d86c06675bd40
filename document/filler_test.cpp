/*
 * Checks that an empty fill list answers its base colour even far off the canvas, and that a
 * freshly added fill leaves it unchanged.
 */
#include "document/filler.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(Filler, ColourIsTheBaseColourUnderFillsThatDrawNothing) {
    CFiller f;
    EXPECT_EQ(f.GetColorAt(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(f.GetColorAt(-5, 1 << 30), 0xFFFFFFFFu);
    f.baseColor = 0x80123456;
    CFillerInfo* info = f.fills.AddNew(nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, 0);
    EXPECT_TRUE(info->visible);
    EXPECT_EQ(f.GetColorAt(3, 4), 0x80123456u);
}
