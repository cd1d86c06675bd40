#include "support/textcode/sjis_utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "support/textcode/code_tables.h"
#include "support/textcode/sjis.h"

namespace tavu {
namespace {

struct Case {
    std::string input;
    std::string expected;
};

TEST(SjisUtf8, ShiftJisToUtf8) {
    const Case cases[] = {
        {"", ""},
        {"plain/path\\name.svl", "plain/path\\name.svl"},
        {"\x82\xA0", "\xE3\x81\x82"},
        {"\xB1", "\xEF\xBD\xB1"},
        {"\x81\x60", "\xEF\xBD\x9E"},                      // the wave dash code reads as U+FF5E
        {"\x95\x5C\x8E\x86", "\xE8\xA1\xA8\xE7\xB4\x99"},  // trail byte 0x5C inside a character
        {"ab\x82", "ab?"},                                 // lone lead byte at the end
        {"\xF0\x40", "?"},                                 // user-defined area
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SjisToUtf8(c.input), c.expected) << ::testing::PrintToString(c.input);
    }
}

TEST(SjisUtf8, Utf8ToShiftJis) {
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"\xE3\x81\x82", "\x82\xA0"},
        {"\xEF\xBD\xB1", "\xB1"},
        {"\xEF\xBB\xBF"
         "abc",
         "?abc"},                      // a byte order mark is a character without a code
        {"\xE3\x80\x9C", "\x81\x60"},  // wave dash U+301C, one way
        {"\xE2\x80\x94", "\x81\x5C"},  // em dash U+2014, one way
        {"\xC2\xA5", "?"},             // yen sign has no code of its own
        {"a\xEE\x80\x80"
         "b",
         "ab"},                      // private use vanishes
        {"\xF0\x9F\x98\x80", "??"},  // outside the code page: one "?" per UTF-16 unit
        {"a\xE3\x81", "a??"},
        // Malformed and overlong input never becomes a separator or any other ASCII character.
        {"a\xC0\xAF"
         "b",
         "a??b"},
        {"\xC1\x9C", "??"},
        {"\xE0\x80\xAF", "???"},
        {"\xE3/x", "?/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToSjis(c.input), c.expected) << ::testing::PrintToString(c.input);
    }
}

TEST(SjisUtf8, ConvertersLeaveTheirArgumentAlone) {
    const std::string sjis = "\x82\xA0";
    const std::string utf8 = SjisToUtf8(sjis);
    EXPECT_EQ(sjis, "\x82\xA0");
    EXPECT_EQ(Utf8ToSjis(utf8), sjis);
    EXPECT_EQ(utf8, "\xE3\x81\x82");
}

// Every code page 932 character survives Shift-JIS -> UTF-8 -> Shift-JIS as itself, or as the preferred
// code of the same character when the code page has it twice (never as an IBM extension code).
TEST(SjisUtf8, EveryShiftJisCharacterRoundTrips) {
    int changed = 0;
    for (unsigned code = 0xA1; code <= 0xFCFC; ++code) {
        const std::uint32_t u = textcode::cp932_to_unicode_table.lookup(code);
        if (u == 0) {
            continue;
        }
        std::string sjis;
        if (code > 0xFF) {
            sjis += static_cast<char>(code >> 8);
        }
        sjis += static_cast<char>(code & 0xFF);
        const std::string back = Utf8ToSjis(SjisToUtf8(sjis));
        if (back != sjis) {
            ++changed;
            ASSERT_EQ(back.size(), 2u) << std::hex << code;
            const unsigned back_code =
                (static_cast<unsigned char>(back[0]) << 8) | static_cast<unsigned char>(back[1]);
            EXPECT_EQ(textcode::cp932_to_unicode_table.lookup(back_code), u) << std::hex << code;
            EXPECT_LT(back_code, 0xFA00u);
        }
    }
    // The 388 IBM extension codes, nine NEC row 13 codes and one NEC-selected code repeat characters
    // that have an earlier code.
    EXPECT_EQ(changed, 388 + 9 + 1);
}

TEST(SjisUtf8, OemConversions) {
    EXPECT_EQ(WideToOem(u""), "");
    EXPECT_EQ(WideToOem(u"abc"), "abc");
    EXPECT_EQ(WideToOem(u"\u3042\uFF71\u301C"), "\x82\xA0\xB1\x81\x60");
    EXPECT_EQ(WideToOem(u"\u00A5\uF8F4\xDC00"), "???");  // no code: the default character
    // The single bytes code page 932 adds: U+0080 and U+F8F0 to U+F8F3.
    EXPECT_EQ(WideToOem(u"\x0080\uF8F0\uF8F1\uF8F2\uF8F3"), "\x80\xA0\xFD\xFE\xFF");
    EXPECT_EQ(WideToOem(u"\xD83D\xDE00!"), "?!");              // one character, one "?"
    EXPECT_EQ(WideToOem(std::u16string(u"ab\0cd", 5)), "ab");  // a zero-terminated text
    EXPECT_EQ(Utf8ToOem(""), "");
    EXPECT_EQ(Utf8ToOem("plain ascii"), "plain ascii");
    EXPECT_EQ(Utf8ToOem("\xE3\x81\x82\xEF\xBD\xB1"), "\x82\xA0\xB1");
    EXPECT_EQ(Utf8ToOem("\xC0\xAF"), "??");
    EXPECT_EQ(Utf8ToOem(std::string("a\0b", 3)), "a");
}

// The user-defined area U+E000-U+E757 fills lead bytes 0xF0-0xF9 in order, 188 characters a row, trail
// bytes 0x40-0x7E then 0x80-0xFC, as the system's code page 932 has it.
TEST(SjisUtf8, OemConversionCoversTheUserDefinedArea) {
    const struct {
        char16_t u;
        std::string oem;
    } edges[] = {
        {0xDFFF, "?"},        {0xE000, "\xF0\x40"}, {0xE03E, "\xF0\x7E"}, {0xE03F, "\xF0\x80"},
        {0xE0BB, "\xF0\xFC"}, {0xE0BC, "\xF1\x40"}, {0xE69B, "\xF8\xFC"}, {0xE69C, "\xF9\x40"},
        {0xE757, "\xF9\xFC"}, {0xE758, "?"},        {0xF8FF, "?"},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(WideToOem(std::u16string(1, e.u)), e.oem) << std::hex << unsigned(e.u);
    }
    // Every code of the area, once each, in order.
    std::u16string area;
    for (char16_t u = 0xE000; u <= 0xE757; ++u) area += u;
    const std::string oem = WideToOem(area);
    ASSERT_EQ(oem.size(), 2u * 1880);
    for (std::size_t i = 0; i < 1880; ++i) {
        const unsigned lead = static_cast<unsigned char>(oem[2 * i]);
        const unsigned trail = static_cast<unsigned char>(oem[2 * i + 1]);
        const unsigned column = trail - 0x40 - (trail > 0x7F ? 1 : 0);
        ASSERT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << i;
        ASSERT_EQ((lead - 0xF0) * 188 + column, i);
    }
    // The text converters keep leaving the area out, in both directions.
    EXPECT_EQ(Utf8ToSjis("\xEE\x80\x80"), "");
    EXPECT_EQ(SjisToUtf8("\xF0\x40"), "?");
}

}  // namespace
}  // namespace tavu
