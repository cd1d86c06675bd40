/*
 * Checks the swaps on values whose bytes all differ, so a misplaced byte shows.
 */
#include "image/byte_order.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tavu;

TEST(ByteOrder, SwapsOnlyTwoFourAndEightBytes) {
    uint8_t b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SwapByteOrder(b, 8);
    const uint8_t r8[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(b, r8, 8), 0);
    // Unchanged bytes show that the size is tested first; -4 would otherwise put the end before
    // the start.
    SwapByteOrder(b, 3);
    SwapByteOrder(b, 0);
    SwapByteOrder(b, -4);
    EXPECT_EQ(std::memcmp(b, r8, 8), 0);

    uint32_t v = 0x11223344;
    SwapByteOrder32If(&v, false);
    EXPECT_EQ(v, 0x11223344u);
    SwapByteOrder32If(&v, true);
    EXPECT_EQ(v, 0x44332211u);
    uint16_t h = 0x1234;
    SwapByteOrder16If(&h, false);
    EXPECT_EQ(h, 0x1234);
    SwapByteOrder16If(&h, true);
    EXPECT_EQ(h, 0x3412);
    // 'M' is 0x4D and forms the high byte.
    EXPECT_EQ(MakeUInt16('B', 'M'), 0x4D42);
}
