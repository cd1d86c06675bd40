/*
 * Checks row bytes and padding against a table of empty, whole-word and partly filled rows.
 */
#include "image/dib_stride.h"

#include <gtest/gtest.h>

TEST(CalcDibStride, Cases) {
    struct Case {
        int bits, bytes, pad;
    } cases[] = {{72, 12, 24}, {1, 4, 31},       {32, 4, 0},     {0, 0, 0},
                 {33, 8, 31},  {8 * 13, 16, 24}, {24 * 5, 16, 8}};
    for (auto c : cases) {
        // No case expects -1, so an output left unwritten fails.
        int32_t bytes = -1, pad = -1;
        tavu::CalcDibStride(c.bits, &bytes, &pad);
        EXPECT_EQ(bytes, c.bytes) << c.bits;
        EXPECT_EQ(pad, c.pad) << c.bits;
    }
}
