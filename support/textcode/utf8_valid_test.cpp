#include "support/textcode/utf8_valid.h"

#include <gtest/gtest.h>

#include <string>

#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

TEST(Utf8Valid, BytesBeginningNoCharacterBecomeTheReplacementCharacter) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
         "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"\x80", r},                                  // a continuation byte alone
        {"a\xC3\"", "a" + r + "\""},                  // a lead byte before the quote
        {"\xE3\x81", r + r},                          // a character cut off at the end
        {"\xC0\xAF", r + r},                          // overlong '/'
        {"\xE0\x80\xAF", r + r + r},                  // overlong '/'
        {"\xED\xA0\x80", r + r + r},                  // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},          // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", r + r + r + r + r},  // five-byte form
        {"\xFE\xFF", r + r},
        {"\x82\xA0", r + r},  // Shift-JIS bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeValidUtf8(c.in), c.out) << ::testing::PrintToString(c.in);
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << ::testing::PrintToString(c.in);
        EXPECT_TRUE(IsValidUtf8(MakeValidUtf8(c.in)));
    }
    EXPECT_EQ(Utf8ToSjis(r), "?");
}

// Whatever bytes the program holds as Shift-JIS, their UTF-8 form is valid: every byte and pair.
TEST(Utf8Valid, ShiftJisConvertsToValidUtf8) {
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            const std::string sjis = {char(a), char(b)};
            ASSERT_TRUE(IsValidUtf8(SjisToUtf8(sjis))) << a << " " << b;
        }
    }
}

}  // namespace
}  // namespace tavu
