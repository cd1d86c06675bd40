/*
 * Checks the Base64 pair against fixed texts, against input that must be refused, and against the
 * base64 command for lengths 0 to 100. The comparison with the command catches an error that
 * encoder and decoder share, which a round trip alone would miss.
 */
#include "support/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_tools.h"

using namespace tavu;

namespace {
std::vector<uint8_t> PatternBytes(size_t n) {
    std::vector<uint8_t> v(n);
    // 37 is odd, so the values repeat only after 256 bytes; they start 250, 31, 68.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 37 + 250);  // every byte value class, 0xFB.. included
    return v;
}
}  // namespace

TEST(Base64, PaddingAndDecodedLengths) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(EncodeBase64(abc, 0), "");
    EXPECT_EQ(EncodeBase64(abc, 1), "YQ==");
    EXPECT_EQ(EncodeBase64(abc, 2), "YWI=");
    EXPECT_EQ(EncodeBase64(abc, 3), "YWJj");
    // These bits split into 62, 63, 62, 63, the two alphabet characters that are neither letters
    // nor digits.
    const uint8_t high[] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(EncodeBase64(high, 3), "+/+/");

    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"YQ==", {'a'}}, Case{"YWI=", {'a', 'b'}}, Case{"YWJj", {'a', 'b', 'c'}},
                          Case{"+/+/", {0xFB, 0xFF, 0xBF}}}) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(DecodeBase64(c.text, 4, &out)) << c.text;
        EXPECT_EQ(out, c.bytes) << c.text;
    }
}

TEST(Base64, RefusesShortOrForeignText) {
    std::vector<uint8_t> out = {9};
    EXPECT_FALSE(DecodeBase64("", 0, &out));
    EXPECT_FALSE(DecodeBase64("YWI", 3, &out));
    EXPECT_FALSE(DecodeBase64("YW I", 4, &out));    // a space
    EXPECT_FALSE(DecodeBase64("YW\nI=", 5, &out));  // a line break
    // Only the last "=" counts as padding; the inner one is looked up as data and has no sextet.
    EXPECT_FALSE(DecodeBase64("Y=I=", 4, &out));    // padding inside the text
    EXPECT_FALSE(DecodeBase64("YWJj\xC3\xA9==", 8, &out));
    EXPECT_EQ(out, std::vector<uint8_t>{9});  // untouched
}

TEST(Base64, MatchesCoreutilsForEveryLengthUpTo100) {
    if (!testtools::CommandWorks("base64 --version")) GTEST_SKIP() << "coreutils base64 is not installed";
    for (size_t n = 0; n <= 100; ++n) {
        const std::vector<uint8_t> src = PatternBytes(n);
        std::vector<uint8_t> out;
        // The option -w 0 turns off the command's line breaks, which the encoder never writes.
        ASSERT_TRUE(testtools::RunFilter("base64 -w 0", src, &out));
        const std::string theirs(out.begin(), out.end());
        const std::string ours = EncodeBase64(src.data(), int64_t(n));
        EXPECT_EQ(ours, theirs) << n;
        // Empty input gives empty text, which the decoder refuses as shorter than 4 characters.
        if (n == 0) continue;
        std::vector<uint8_t> back;
        EXPECT_TRUE(DecodeBase64(theirs.data(), int64_t(theirs.size()), &back)) << n;
        EXPECT_EQ(back, src) << n;
    }
}
