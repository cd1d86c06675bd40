#include <gtest/gtest.h>

#include <string>

#include "support/textcode/code_tables.h"
#include "support/textcode/conversion_table.h"
#include "support/textcode/kana_maps.h"
#include "support/textcode/sjis.h"

namespace tavu::textcode {
namespace {

std::string Convert(int entry, const std::string& text) {
    return conversion_table[entry].bytes_to_bytes(text);
}

struct Case {
    int entry;
    std::string input;
    std::string expected;
};

TEST(MultibyteEngines, ConvertCharactersAndMalformedInput) {
    const Case cases[] = {
        // Shift-JIS to EUC-JP
        {kSjisToEuc, "\xB1", "\x8E\xB1"},
        {kSjisToEuc, "\xFA\x40", "\xFC\xF1"},  // IBM extension via the cross table
        {kSjisToEuc, "\xFA\x54", "\xA2\xCC"},
        {kSjisToEuc, "\x87\x90", "\xAD\xF0"},  // NEC row 13 by the arithmetic
        {kSjisToEuc, "\x81\x20", "? "},        // bad trail byte is read again
        {kSjisToEuc, "\xFC\x50", "?P"},        // IBM code without an entry
        {kSjisToEuc,
         "\xF0\x40"
         "a",
         "?a"},  // user-defined area
        {kSjisToEuc, "\x80\xA0\xFD", "\x80\xA0\xFD"},
        // EUC-JP to Shift-JIS
        {kEucToSjis, "\xFC\xF1", "\xFA\x40"},
        {kEucToSjis, "\xA2\xCC", "\x81\xCA"},
        {kEucToSjis, "\xAD\xF0", "\x87\x90"},
        {kEucToSjis, "\xF9\xA1", "\xFA\x5C"},
        {kEucToSjis, "\xFC\xFB", "??"},  // NEC-selected row code without an IBM code
        {kEucToSjis, "\x8F\xB0\xA1", "?"},
        {kEucToSjis, "\x8E\xB1", "\xB1"},
        {kEucToSjis,
         "\xA4"
         "A",
         "?A"},
        {kEucToSjis, "\x95\xA1\xA1", "?\x81\x40"},  // no JIS row: never turned into ASCII
        {kEucToSjis, "\xA4\x85", "?\x85"},
        // Shift-JIS to JIS
        {kSjisToJis, "a\xB1\x88\x9F", "a\x1B(I\x31\x1B$B\x30\x21\x1B(B"},
        {kSjisToJis, "plain text", "plain text"},
        {kSjisToJis, "\xFA\x40", "\x1B$B\x7C\x71\x1B(B"},
        {kSjisToJis, "\x82\xA0\x81\x20", "\x1B$B\x24\x22\x1B(B? "},
        {kSjisToJis, "\x82\xA0\x82", "\x1B$B\x24\x22\x1B(B?"},
        // EUC-JP to JIS
        {kEucToJis,
         "\x8F\xB0\xA1"
         "a",
         "\x1B$(D\x30\x21\x1B(Ba"},
        {kEucToJis, "\x8F\x30\xA1", "?"},
        {kEucToJis, "\x8E\xB1\xA4\xA2", "\x1B(I\x31\x1B$B\x24\x22\x1B(B"},
        {kEucToJis,
         "\xA4"
         "A",
         "?A"},
        {kEucToJis, "\x8E\xE0\xA4\xA2", "?\x1B$B\x60\x24\x1B(B?"},  // no SO byte in the JIS text
        // JIS to Shift-JIS
        {kJisToSjis, "\x1B$B\x30\x21\x1B(B", "\x88\x9F"},
        {kJisToSjis, "\x0E\x31\x0F", "\xB1"},
        {kJisToSjis, "\x1B$(D\x30\x21", "?"},
        {kJisToSjis, "\x1B$B\x30\x21\x1B(J\x41",
         "\x88\x9F"
         "A"},
        {kJisToSjis, "\x1B$B\x7C\x71", "\xFA\x40"},
        {kJisToSjis, "\x1B$B\x7C\x7B\x21\x21\x21", "?\xFB\x5C\x81\x40"},  // no IBM code: one byte
        {kJisToSjis, "\x1B$B\x10\x24\x22", "?\x82\xA0"},                  // no JIS row
        {kJisToSjis, "\x1B(Ix", "\xF8"},
        {kJisToSjis, "\x1B(Zab", "ab"},  // unknown escapes vanish
        // JIS to EUC-JP
        {kJisToEuc, "\x1B$(D\x30\x21", "\x8F\xB0\xA1"},
        {kJisToEuc, "\x1B(I\x31", "\x8E\xB1"},
        {kJisToEuc, "\x1B$B\x30\x21\x1B(J\x41", "\xB0\xA1?"},  // ESC ( J is skipped here
        {kJisToEuc,
         "\x0E\x31\x0F"
         "a",
         "\x8E\xB1"
         "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.entry, c.input), c.expected)
            << "entry " << c.entry << " input " << ::testing::PrintToString(c.input);
    }
}

TEST(MultibyteEngines, JisToIso2022JpJoinsSoundMarks) {
    init_kana_maps();
    const Case cases[] = {
        {kJisToIso2022jp, "\x1B(I\x36\x5E\x1B(B", "\x1B$B\x25\x2C\x1B(B"},
        {kJisToIso2022jp, "\x1B(I\x4A\x5F", "\x1B$B\x25\x51\x1B(B"},
        {kJisToIso2022jp, "\x1B(I\x36", "\x1B$B\x25\x2B\x1B(B"},
        {kJisToIso2022jp, "\x1B(I\x7E", "?"},
        {kJisToIso2022jp, "\x1B(I\x31\x5F", "\x1B$B\x25\x22\x21\x2C\x1B(B"},  // no semi-voiced a
        {kJisToIso2022jp,
         "\x0E\x33\x5E\x0F"
         "a",
         "\x1B$B\x25\x74\x1B(Ba"},
        {kJisToIso2022jp, "a\x1B$B\x30\x21\x1B(J\x41", "a\x1B$B\x30\x21\x1B(B?"},  // ESC ( J skipped
        {kJisToIso2022jp, "\x1B$(D\x30\x21", "D\x30\x21"},  // ESC $ ( is skipped, D is text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.entry, c.input), c.expected) << ::testing::PrintToString(c.input);
    }
}

// Every Shift-JIS character outside the user-defined area survives the trips through EUC-JP and JIS
// as the same character (an NEC-selected code may come back as the IBM code of its character). The one
// exception is 0xEEF9 (not sign): its EUC place 0xFCFB is empty, because the character is 0xA2CC there.
TEST(MultibyteEngines, ShiftJisRoundTripsThroughEucAndJis) {
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsSjisLeadByte(lead) || (lead >= 0xF0 && lead <= 0xF9)) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const std::uint32_t u = cp932_to_unicode_table.lookup((lead << 8) | trail);
            if (u == 0) {
                continue;
            }
            const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string euc = Convert(kSjisToEuc, sjis);
            const std::string via_euc = Convert(kEucToSjis, euc);
            if (lead == 0xEE && trail == 0xF9) {
                EXPECT_EQ(euc, "\xFC\xFB");
                EXPECT_EQ(via_euc, "??");
                continue;
            }
            ASSERT_EQ(via_euc.size(), 2u) << std::hex << lead << trail;
            const std::uint32_t back =
                (static_cast<unsigned char>(via_euc[0]) << 8) | static_cast<unsigned char>(via_euc[1]);
            EXPECT_EQ(cp932_to_unicode_table.lookup(back), u) << std::hex << lead << trail;
            EXPECT_EQ(Convert(kJisToSjis, Convert(kSjisToJis, sjis)), via_euc);
            EXPECT_EQ(Convert(kJisToEuc, Convert(kEucToJis, euc)), euc);
        }
    }
}

}  // namespace
}  // namespace tavu::textcode
