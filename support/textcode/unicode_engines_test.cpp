#include <gtest/gtest.h>

#include <string>

#include "support/textcode/conversion_table.h"
#include "support/textcode/unicode_engines.h"

namespace tavu::textcode {
namespace {

std::u16string SjisToUtf16(const std::string& s) {
    return conversion_table[kSjisToUtf16].bytes_to_utf16(s);
}
std::u16string EucToUtf16(const std::string& s) {
    return conversion_table[kEucToUtf16].bytes_to_utf16(s);
}
std::u16string Utf8ToUtf16(const std::string& s) {
    return conversion_table[kUtf8ToUtf16].bytes_to_utf16(s);
}
std::string Utf16ToSjis(const std::u16string& s) {
    return conversion_table[kUtf16ToSjis].utf16_to_bytes(s);
}
std::string Utf16ToEuc(const std::u16string& s) {
    return conversion_table[kUtf16ToEuc].utf16_to_bytes(s);
}
std::string Utf16ToUtf8(const std::u16string& s) {
    return conversion_table[kUtf16ToUtf8].utf16_to_bytes(s);
}

struct BytesToUtf16 {
    std::string bytes;
    std::u16string units;
};

struct Utf16ToBytes {
    std::u16string units;
    std::string bytes;
};

TEST(UnicodeEngines, ShiftJisToUtf16) {
    const BytesToUtf16 cases[] = {
        {"\x82\xA0", u"\u3042"},  {"\xB1", u"\uFF71"},
        {"\x5C", u"\\"},          {std::string("\x80\xA0\xFD\xFE\xFF"), u"\u0080\u00A0\u00FD\u00FE\u00FF"},
        {"\xF0\x40", u"?"},                          // user-defined area
        {"\x85\x40", u"?"},                          // unassigned
        {"\x81\x7F", u"?\u007F"},                    // bad trail byte is read again
        {"\x81\x20", u"? "},      {"a\x88", u"a?"},  // lead byte at the end
        {"\x87\x90", u"\u2252"},  {"\xFA\x40", u"\u2170"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SjisToUtf16(c.bytes), c.units) << ::testing::PrintToString(c.bytes);
    }
}

TEST(UnicodeEngines, Utf16ToShiftJisAndEuc) {
    const Utf16ToBytes sjis[] = {
        {u"\u3042", "\x82\xA0"},
        {u"\u2252", "\x81\xE0"},
        {u"\u2170", "\xEE\xEF"},
        {u"\u301C\uFF5E", "\x81\x60\x81\x60"},
        {u"\uFF71a",
         "\xB1"
         "a"},
        {u"\u00A5", "?"},
        {u"x\uE000y\uF8FFz", "xyz"},  // private use vanishes
        {u"\uFEFF", "?"},
        {u"\xD83D\xDE00", "??"},
    };
    for (const auto& c : sjis) {
        EXPECT_EQ(Utf16ToSjis(c.units), c.bytes) << ::testing::PrintToString(c.units);
    }
    const Utf16ToBytes euc[] = {
        {u"\u4E02", "\x8F\xB0\xA1"},
        {u"\u2116", "\xAD\xE2"},
        {u"\uFF71", "\x8E\xB1"},
        {u"\u3042\uE000\u00A5", "\xA4\xA2?"},
    };
    for (const auto& c : euc) {
        EXPECT_EQ(Utf16ToEuc(c.units), c.bytes) << ::testing::PrintToString(c.units);
    }
}

TEST(UnicodeEngines, EucToUtf16) {
    const BytesToUtf16 cases[] = {
        {"\x8F\xB0\xA1", u"\u4E02"},
        {"\x8F\xA2\xB7", u"~"},
        {"\x8F\xB0", u"??"},  // held back, then one replacement per byte
        {"\xA4\xA2\x8E\xB1", u"\u3042\uFF71"},
        {"\xA4\x20", u"? "},  // second byte out of range: read again
        {"\xAD\xF0", u"?"},   // left out: the character has a JIS X 0208 code
        {"a\xA4", u"a?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EucToUtf16(c.bytes), c.units) << ::testing::PrintToString(c.bytes);
    }
}

TEST(UnicodeEngines, Utf8ToUtf16) {
    const BytesToUtf16 cases[] = {
        {"\xEF\xBB\xBF"
         "A",
         u"\uFEFFA"},
        {"\xE3\x81\x82", u"\u3042"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"\xF4\x90\x80\x80", u"?"},      // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", u"?"},  // five bytes, beyond U+10FFFF
        {"\x80", u"?"},
        {"\xFE\xFF"
         "a",
         u"??a"},
        {"\xE3\x81", u"??"},          // incomplete at the end
        {"\xED\xA0\x80", u"\xD800"},  // surrogate values decode as units
        // Missing continuation bytes: the lead byte alone is bad, what follows is kept.
        {"\xE3"
         "AB",
         u"?AB"},
        {"\xE3\x81"
         "A",
         u"??A"},
        {"\xC3/", u"?/"},
        {"\xF0\x9F\x98"
         "\\",
         u"???\\"},
        // Overlong forms never become the shorter character.
        {"\xC0\xAF", u"??"},
        {"\xC1\x81", u"??"},
        {"\xE0\x80\xAF", u"???"},
        {"\xE0\x81\x9C", u"???"},
        {"\xF0\x80\x80\xAF", u"????"},
        {"\xC2\x80", u"\u0080"},  // shortest forms at each boundary are taken
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units) << ::testing::PrintToString(c.bytes);
    }
}

// Whatever bytes follow a non-ASCII byte, the decoder yields exactly the ASCII characters that the input
// holds as plain bytes, in order: no separator or quote can come out of a malformed or overlong form.
TEST(UnicodeEngines, Utf8DecoderNeverInventsAscii) {
    const unsigned char thirds[] = {0x00, 0x2F, 0x5C, 0x7F, 0x80, 0x81, 0x9F,
                                    0xA0, 0xAF, 0xBF, 0xC0, 0xE0, 0xFF};
    auto plain_ascii = [](const auto& text) {
        std::string ascii;
        for (auto c : text) {
            const unsigned v = static_cast<std::make_unsigned_t<decltype(c)>>(c);
            if (v < 0x80 && v != '?') {
                ascii += static_cast<char>(v);
            }
        }
        return ascii;
    };
    utf8_to_unicode_engine engine;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            for (unsigned char third : thirds) {
                const char bytes[] = {static_cast<char>(lead), static_cast<char>(second),
                                      static_cast<char>(third), '/'};
                engine.clear();
                engine.input.assign(bytes, sizeof bytes);
                engine.translate();
                engine.flush();
                ASSERT_EQ(plain_ascii(engine.output), plain_ascii(std::string(bytes, sizeof bytes)))
                    << std::hex << lead << " " << second << " " << int(third);
            }
        }
    }
}

TEST(UnicodeEngines, Utf16ToUtf8) {
    const Utf16ToBytes cases[] = {
        {u"\u3042", "\xE3\x81\x82"},
        {u"A\u00E9\u0800", "A\xC3\xA9\xE0\xA0\x80"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xDC00", "\xED\xB0\x80"},  // a lone low surrogate is written as its value
        {u"\xD83D"
         "A",
         "\xED\xA0\xBD"
         "A"},               // so is a high surrogate before a non-surrogate
        {u"x\xD83D", "x?"},  // a high surrogate at the end waits, then is bad
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.units), c.bytes) << ::testing::PrintToString(c.units);
    }
}

// Every code point outside the surrogates survives UTF-16 -> UTF-8 -> UTF-16.
TEST(UnicodeEngines, Utf8RoundTripOfEveryCodePoint) {
    std::u16string all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        if (c < 0x10000) {
            all += static_cast<char16_t>(c);
        } else {
            all += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            all += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    const std::string utf8 = Utf16ToUtf8(all);
    EXPECT_EQ(utf8.size(), 0x7Fu + 2 * (0x800u - 0x80) + 3 * (0x10000u - 0x800 - 0x800) + 4 * 0x100000u);
    EXPECT_TRUE(Utf8ToUtf16(utf8) == all);
}

}  // namespace
}  // namespace tavu::textcode
