/*
 * Pins down the digit case, padding and wrap-around of the hexadecimal conversions, then checks
 * that written values read back unchanged.
 */
#include "support/hex_text.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(HexText, Writers) {
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0a");
    EXPECT_EQ(ByteToHex(255), "ff");
    // Covers zero without padding, values wider than the requested width, which must not be cut,
    // and a negative width, which acts like 0.
    struct Case {
        uint32_t v;
        int w;
        const char* want;
    } cases[] = {{0, 0, "0"},           {0, 6, "000000"},        {255, 1, "FF"},
                 {0x12345, 4, "12345"}, {0xABCDEF, 6, "ABCDEF"}, {0xFFFFFFFF, 0, "FFFFFFFF"},
                 {1, -3, "1"}};
    for (auto c : cases) EXPECT_EQ(UIntToHex(c.v, c.w), c.want) << c.v << " w=" << c.w;
    // A width of 40 is held to 32: thirty zeros and the two digits.
    std::string wide = UIntToHex(0x1F, 40);
    EXPECT_EQ(wide.size(), 32u);
    EXPECT_EQ(wide, std::string(30, '0') + "1F");
}

TEST(HexText, HexToIntWrapsAtThirtyTwoBits) {
    // "100000000" has nine digits and its leading 1 drops out, leaving 0; "80000000" sets only the
    // sign bit and so gives the smallest value.
    struct Case {
        const char* text;
        int32_t want;
    } cases[] = {{"ff", 255},
                 {"FF", 255},
                 {"", 0},
                 {"100000000", 0},
                 {"FFFFFFFF", -1},
                 {"80000000", INT32_MIN},
                 {"123456789", 0x23456789},
                 {"00ABCDEF", 0xABCDEF},
                 {"7fffffff", 0x7FFFFFFF}};
    for (auto c : cases) EXPECT_EQ(HexToInt(c.text), c.want) << c.text;
    // Round trip of what the document formats write.
    for (uint32_t v : {0u, 0x00FF8040u, 0xFFFFFFu, 0xDEADBEEFu})
        EXPECT_EQ(uint32_t(HexToInt(UIntToHex(v, 6))), v);
    // A stray character adds nothing.
    EXPECT_EQ(HexToInt("1g"), 0x10);
}
