/*
 * Exercises the conversion table with whole texts and the engines with split ones. One sample
 * written out in each encoding pins the entries to known bytes, while other cases check truncated
 * tails, the chain from JIS to UTF-16 and texts longer than an output chunk. The engine tests
 * compare a feed in two pieces with a single feed at each split position, and check that clear
 * carries nothing over into the next text.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/textcode/conversion_table.h"
#include "support/textcode/kana_maps.h"
#include "support/textcode/multibyte_engines.h"
#include "support/textcode/textcode_test_util.h"
#include "support/textcode/unicode_engines.h"

namespace tavu::textcode {
namespace {

TEST(ConversionTable, EveryEntryKeepsTheEmptyText) {
    for (int i = 0; i < kConversionCount; ++i) {
        const conversion_entry& e = conversion_table[i];
        const int set =
            (e.bytes_to_bytes != nullptr) + (e.bytes_to_utf16 != nullptr) + (e.utf16_to_bytes != nullptr);
        // An assertion that stops the test, because the last branch below calls utf16_to_bytes
        // without checking it and relies on one pointer being set.
        ASSERT_EQ(set, 1) << i;
        if (e.bytes_to_bytes) {
            EXPECT_EQ(e.bytes_to_bytes(""), "") << i;
        } else if (e.bytes_to_utf16) {
            EXPECT_EQ(e.bytes_to_utf16(""), u"") << i;
        } else {
            EXPECT_EQ(e.utf16_to_bytes(u""), "") << i;
        }
    }
}

// One text through every entry; the chained entries must give what their steps give.
TEST(ConversionTable, EntriesConvertBetweenTheirEncodings) {
    // "a", hiragana a, half-width katakana a, the kanji 0x3021, in each encoding.
    const std::string sjis = "a\x82\xA0\xB1\x88\x9F";
    // The katakana byte B1 gains the prefix 8E here, and the kanji 88 9F, which is JIS 3021,
    // becomes B0 A1.
    const std::string euc = "a\xA4\xA2\x8E\xB1\xB0\xA1";
    // The character set changes before each of the last three characters, so each has its own
    // escape; the closing ESC ( B comes from flush.
    const std::string jis = "a\x1B$B\x24\x22\x1B(I\x31\x1B$B\x30\x21\x1B(B";
    const std::string utf8 = "a\xE3\x81\x82\xEF\xBD\xB1\xE4\xBA\x9C";
    const std::u16string utf16 = u"a\u3042\uFF71\u4E9C";
    const auto& t = conversion_table;
    EXPECT_EQ(t[kSjisToEuc].bytes_to_bytes(sjis), euc);
    EXPECT_EQ(t[kSjisToJis].bytes_to_bytes(sjis), jis);
    EXPECT_EQ(t[kEucToSjis].bytes_to_bytes(euc), sjis);
    EXPECT_EQ(t[kEucToJis].bytes_to_bytes(euc), jis);
    EXPECT_EQ(t[kJisToSjis].bytes_to_bytes(jis), sjis);
    EXPECT_EQ(t[kJisToEuc].bytes_to_bytes(jis), euc);
    EXPECT_EQ(t[kSjisToUtf8].bytes_to_bytes(sjis), utf8);
    EXPECT_EQ(t[kSjisToUtf16].bytes_to_utf16(sjis), utf16);
    EXPECT_EQ(t[kEucToUtf8].bytes_to_bytes(euc), utf8);
    EXPECT_EQ(t[kEucToUtf16].bytes_to_utf16(euc), utf16);
    EXPECT_EQ(t[kJisToUtf8].bytes_to_bytes(jis), utf8);
    EXPECT_EQ(t[kJisToUtf16].bytes_to_utf16(jis), utf16);
    EXPECT_EQ(t[kUtf8ToSjis].bytes_to_bytes(utf8), sjis);
    EXPECT_EQ(t[kUtf8ToEuc].bytes_to_bytes(utf8), euc);
    EXPECT_EQ(t[kUtf8ToJis].bytes_to_bytes(utf8), jis);
    EXPECT_EQ(t[kUtf8ToUtf16].bytes_to_utf16(utf8), utf16);
    EXPECT_EQ(t[kUtf16ToSjis].utf16_to_bytes(utf16), sjis);
    EXPECT_EQ(t[kUtf16ToEuc].utf16_to_bytes(utf16), euc);
    EXPECT_EQ(t[kUtf16ToJis].utf16_to_bytes(utf16), jis);
    EXPECT_EQ(t[kUtf16ToUtf8].utf16_to_bytes(utf16), utf8);
}

TEST(ConversionTable, IncompleteTailsBecomeOneReplacementPerByte) {
    const auto& t = conversion_table;
    EXPECT_EQ(t[kSjisToUtf8].bytes_to_bytes("a\x82\xA0\x82"), "a\xE3\x81\x82?");
    EXPECT_EQ(t[kSjisToUtf8].bytes_to_bytes("\xE0"), "?");
    // E3 81 is a three-byte sequence without its last byte; both held bytes are replaced, not the
    // sequence as one.
    EXPECT_EQ(t[kUtf8ToSjis].bytes_to_bytes("a\xE3\x81\x82\xE3\x81"), "a\x82\xA0??");
    // A text whose last kana waits for a possible sound mark, and an unfinished escape.
    EXPECT_EQ(t[kJisToSjis].bytes_to_bytes("x\x1B$"), "x??");
    // The escape itself is complete and leaves no trace; only the lone first byte of a pair is
    // replaced.
    EXPECT_EQ(t[kJisToSjis].bytes_to_bytes("\x1B$B\x30"), "?");
}

TEST(ConversionTable, JisToUtf16ChainsThroughEuc) {
    // Covers a JIS X 0208 pair, JIS X 0212 pairs, katakana between shift-out and shift-in, pairs
    // outside the code range followed by half a pair, and ESC ( J.
    const std::string texts[] = {
        "\x1B$B\x30\x21\x1B(B", "\x1B$(D\x30\x21\x22\x37", "\x0E\x31\x0F",
        "\x1B$B\x7F\x7F\x21",   "\x1B(J\x41\x1B(Ix",
    };
    for (const std::string& jis : texts) {
        const std::string euc = conversion_table[kJisToEuc].bytes_to_bytes(jis);
        EXPECT_EQ(conversion_table[kJisToUtf16].bytes_to_utf16(jis),
                  conversion_table[kEucToUtf16].bytes_to_utf16(euc));
    }
}

// Feeding an engine in two pieces, with translate after each and flush at the end, must give what one
// piece gives, wherever the split falls.
template <class Engine, class Text>
void ExpectSplitsAreInvisible(const Text& text) {
    Engine whole;
    whole.input = text;
    whole.translate();
    whole.flush();
    // Both ends are included, so the first or the second piece may be empty.
    for (std::size_t split = 0; split <= text.size(); ++split) {
        Engine parts;
        testing_util::FeedInTwoPieces(parts, text, split);
        EXPECT_EQ(parts.output, whole.output) << "split at " << split;
        EXPECT_TRUE(parts.input.empty());
    }
}

TEST(ConversionTable, EnginesFedInPiecesMatchOneFeed) {
    // The ISO-2022-JP engine reads the kana maps but does not fill them; with empty maps, 0x36
    // 0x5E in the JIS text would come out as two characters instead of one.
    init_kana_maps();
    // Includes an extension code (FA 40), a lead byte with a bad trail (81 20), a user-defined
    // code (F0 40) and a final lead byte without its trail.
    const std::string sjis = "a\x82\xA0\xB1\x88\x9F\xFA\x40\x81\x20\xF0\x40z\x82";
    // The literal is cut before "A" and "b" because a hex escape takes in every hex digit that
    // follows it.
    const std::string euc =
        "\xA4\xA2\x8E\xB1\x8F\xB0\xA1"
        "A\xFC\xF1\xA4"
        "b\x8F";
    const std::string jis = "\x1B$B\x30\x21\x1B(I\x31\x36\x5E\x1B$(D\x30\x21\x1B(Bx\x0E\x31\x0Fy\x1B(J!\x1B$";
    // Mixes valid sequences with an overlong form (C0 AF), a sequence broken off by "b", a value
    // above U+10FFFF and an incomplete end.
    const std::string utf8 =
        "\xE3\x81\x82"
        "A\xF0\x9F\x98\x80\xEF\xBD\xB1\xC0\xAF\xE3"
        "b\xF4\x90\x80\x80\xE3\x81";
    // Has a surrogate pair that a split can separate, a lone low surrogate and, at the end, a lone
    // high one.
    const std::u16string utf16 = u"\u3042A\xD83D\xDE00\uFF71\xDC00\uE000\u00A5\u2170\xD83D";
    ExpectSplitsAreInvisible<sjis_to_euc_engine>(sjis);
    ExpectSplitsAreInvisible<sjis_to_jis_engine>(sjis);
    ExpectSplitsAreInvisible<sjis_cp932_to_unicode_engine>(sjis);
    ExpectSplitsAreInvisible<euc_to_sjis_engine>(euc);
    ExpectSplitsAreInvisible<euc_to_jis_engine>(euc);
    ExpectSplitsAreInvisible<euc_to_unicode_engine>(euc);
    ExpectSplitsAreInvisible<jis_to_sjis_engine>(jis);
    ExpectSplitsAreInvisible<jis_to_euc_engine>(jis);
    ExpectSplitsAreInvisible<jis_to_iso2022jp_engine>(jis);
    ExpectSplitsAreInvisible<utf8_to_unicode_engine>(utf8);
    ExpectSplitsAreInvisible<unicode_to_sjis_cp932_engine>(utf16);
    ExpectSplitsAreInvisible<unicode_to_euc_engine>(utf16);
    ExpectSplitsAreInvisible<unicode_to_utf8_engine>(utf16);
}

// Texts longer than one output chunk, with mode changes falling on and around its edges.
TEST(ConversionTable, LongTextsCrossChunkEdges) {
    std::string sjis;
    std::string jis;
    std::string utf8;
    for (int i = 0; i < 1500; ++i) {
        const bool ascii = i % 3 == 0;
        sjis += ascii ? "a" : "\x82\xA0";
        utf8 += ascii ? "a" : "\xE3\x81\x82";
        if (ascii) {
            // Output starts in ASCII, so the first "a" needs no escape; each later one follows a
            // kana.
            jis += i == 0 ? "a" : "\x1B(Ba";
        } else {
            // Kana come in twos, and only the first of them changes the mode.
            jis += i % 3 == 1 ? "\x1B$B\x24\x22" : "\x24\x22";
        }
    }
    // The last index, 1499, gives a kana, so flush has to return to ASCII.
    jis += "\x1B(B";
    EXPECT_EQ(conversion_table[kSjisToJis].bytes_to_bytes(sjis), jis);
    EXPECT_EQ(conversion_table[kJisToSjis].bytes_to_bytes(jis), sjis);
    EXPECT_EQ(conversion_table[kSjisToUtf8].bytes_to_bytes(sjis), utf8);
    EXPECT_EQ(conversion_table[kUtf8ToSjis].bytes_to_bytes(utf8), sjis);
}

TEST(ConversionTable, ClearResetsBuffersAndModes) {
    sjis_to_jis_engine engine;
    engine.input = "\x82\xA0\x82";
    engine.translate();
    // Makes sure that there is a mode to reset; the lone 0x82 is also still waiting in the input.
    ASSERT_EQ(engine.output_mode, 1);
    engine.clear();
    EXPECT_EQ(engine.output_mode, 0);
    EXPECT_TRUE(engine.input.empty());
    EXPECT_TRUE(engine.output.empty());
    engine.input = "abc";
    engine.translate();
    engine.flush();
    // A leftover mode would put ESC ( B in front, and a leftover 0x82 would pair with "a".
    EXPECT_EQ(engine.output, "abc");

    jis_to_iso2022jp_engine iso;
    // The first katakana is written and the second is held for a possible sound mark, so clear
    // meets both modes set and a waiting byte.
    iso.input = "\x1B(I\x31\x32";
    iso.translate();
    iso.clear();
    EXPECT_EQ(iso.input_mode, 0);
    EXPECT_EQ(iso.output_mode, 0);
    iso.input = "\x31";
    iso.translate();
    iso.flush();
    // 0x31 is the digit 1 again, not a katakana, because the input mode went back to ASCII.
    EXPECT_EQ(iso.output, "\x31");
}

}  // namespace
}  // namespace tavu::textcode
