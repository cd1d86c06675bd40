/*
 * Follows the builder's size, capacity and terminator through growth and clearing, then checks the
 * exact bytes of its integer, newline and padding methods.
 */
#include "image/string_merge.h"

#include <gtest/gtest.h>

#include <cstring>

using tavu::CStringMerge;

TEST(StringMerge, ContentsAreAlwaysFollowedByZeroAcrossGrowth) {
    CStringMerge s;
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetCapacity(), 16);
    EXPECT_STREQ(s.GetData(), "");
    s.AppendString("0123456789abcde");  // 15 bytes: the 16th byte is still the terminator
    EXPECT_EQ(s.GetCapacity(), 16);
    EXPECT_STREQ(s.GetData(), "0123456789abcde");
    EXPECT_EQ(s.Append("f", 1), 1);  // a 16th byte forces growth to 32
    EXPECT_EQ(s.GetCapacity(), 32);
    EXPECT_STREQ(s.GetData(), "0123456789abcdef");
    // A long append grows several times in one call and stays terminated.
    std::string big(100, 'x');
    // 16 + 100 bytes and the terminator need 117, so the capacity doubles from 32 to 64 to 128.
    s.AppendString(big.c_str());
    EXPECT_EQ(s.GetSize(), 116);
    EXPECT_EQ(s.GetCapacity(), 128);
    EXPECT_EQ(s.GetData()[116], 0);
    // strlen reaching 116 shows that no zero byte slipped in between the old and new contents.
    EXPECT_EQ(std::strlen(s.GetData()), 116u);
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetCapacity(), 16);
    EXPECT_STREQ(s.GetData(), "");
    // Zero and negative counts are refused before any copying.
    EXPECT_EQ(s.Append("x", 0), 0);
    EXPECT_EQ(s.Append("x", -3), 0);
    EXPECT_EQ(s.GetSize(), 0);
}

TEST(StringMerge, IntegersAreLittleEndianAndPaddingOnlyForTwoAndFour) {
    CStringMerge s;
    s.AppendUInt32(0x11223344);
    s.AppendUInt16(0xA1B2);
    s.AppendByte(0x7F);
    s.AppendNewLine();
    const unsigned char expected[] = {0x44, 0x33, 0x22, 0x11, 0xB2, 0xA1, 0x7F, '\r', '\n'};
    ASSERT_EQ(s.GetSize(), 9);
    EXPECT_EQ(std::memcmp(s.GetData(), expected, 9), 0);

    CStringMerge p;
    p.AppendString("abcde");
    // Neither 3 nor 8 is an accepted multiple, so the size stays 5.
    p.PadToMultiple(3);
    p.PadToMultiple(8);
    EXPECT_EQ(p.GetSize(), 5);
    p.PadToMultiple(4);
    EXPECT_EQ(p.GetSize(), 8);
    // memcmp is used because a string comparison would stop at the first padding zero.
    EXPECT_EQ(std::memcmp(p.GetData(), "abcde\0\0\0", 8), 0);
    p.PadToMultiple(4);
    EXPECT_EQ(p.GetSize(), 8);
    p.AppendByte(1);
    // The size is 9 here, so one zero brings it to 10.
    p.PadToMultiple(2);
    EXPECT_EQ(p.GetSize(), 10);
}
