// Vertical writing with a vertical face ("@" + a family) of an installed Japanese font: every wide
// character stands upright in its column, as it stands when drawn alone in horizontal text, in the
// font's vertical form (、 and 。 at the upper right, small kana moved up and right, brackets and ー
// turned), and the balloon matches the picture kept in testdata/.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "image/image1.h"
#include "image/image32.h"
#include "image/test_fixture_path.h"
#include "image/test_png.h"
#include "platform/test_app.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/text_balloon.h"
#include "vector/vertical_text_test_util.h"

namespace tavu {
namespace {

constexpr int kSize = 40;
const std::string kFixture = TestFixturePath("testdata/vertical_balloon_ipamincho.png");

using testtools::AlphaOf;
using testtools::InkBox;
using testtools::Mismatch;
using testtools::Plane;
using testtools::TurnedClockwise;

CTextBalloon Balloon(const char* face, std::vector<std::string> utf8Lines, bool column) {
    return testtools::Balloon(face, utf8Lines, column, kSize);
}

std::vector<std::pair<std::string, int>> Cells(const char* face, const std::string& sjis) {
    return testtools::Cells(face, sjis, kSize);
}

// The character drawn alone in horizontal text with the horizontal face: upright, as a reader
// expects it in a column too.
Plane Upright(const std::string& sjisChar) {
    CTextBalloon t = Balloon("IPAMincho", {}, false);
    t.AddLine(sjisChar);
    CImage32 picture;
    EXPECT_TRUE(t.Render32(picture, 600, true));
    return AlphaOf(picture, InkBox(picture, NRECT(0, 0, picture.width, picture.height)));
}

using testtools::ReadPng;
using testtools::WritePng;

class VerticalFace : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureTestApp(); }
};

TEST_F(VerticalFace, WideCharactersStandUprightInTheirVerticalForms) {
    const std::vector<std::string> lines = {"「ちょっと待って！」", "いま、行くよー。"};
    const CTextBalloon t = Balloon("@IPAMincho", lines, true);
    CImage32 balloon;
    ASSERT_TRUE(t.Render32(balloon, 600, true));
    const int column = balloon.width / 2;  // two lines, two columns of the line height
    ASSERT_GT(column, kSize * 3 / 4);

    int checked = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        // The first line is the right-hand column, read from the top.
        const int left = balloon.width - int(line + 1) * column;
        int top = 0;
        for (const auto& [sjis, advance] : Cells("@IPAMincho", Utf8ToSjis(lines[line]))) {
            const std::string what = SjisToUtf8(sjis);
            const NRECT cell(left, top, column, advance);
            top += advance;
            const NRECT ink = InkBox(balloon, cell);
            ASSERT_FALSE(ink.IsEmpty()) << what;
            const Plane drawn = AlphaOf(balloon, ink);
            const Plane upright = Upright(sjis);
            // Twice the ink's middle, to stay in whole pixels.
            const int64_t midX = 2 * ink.x + ink.width, midY = 2 * ink.y + ink.height;
            if (what == "、" || what == "。") {
                // Moved to the upper-right quarter of the cell, in the shape it has across.
                EXPECT_GE(ink.x, cell.x + column / 2) << what;
                EXPECT_LE(ink.Bottom(), cell.y + advance / 2) << what;
                EXPECT_LT(Mismatch(drawn, upright), 0.2) << what;
            } else if (what == "ー" || what == "「" || what == "」") {
                // The long-vowel mark and the brackets turn with the column, in forms drawn for it.
                EXPECT_LT(Mismatch(drawn, TurnedClockwise(upright)), 0.3) << what;
                if (what == "ー") {
                    EXPECT_GT(ink.height, 4 * ink.width) << what;
                }
            } else if (what == "っ" || what == "ょ") {
                // Small kana keep their shape, and move right of the middle of the column and up
                // from the foot of the line, where horizontal text puts them, to half height.
                EXPECT_LT(Mismatch(drawn, upright), 0.2) << what;
                EXPECT_GT(midX, 2 * int64_t(cell.x) + column) << what;
                EXPECT_LE(midY, 2 * int64_t(cell.y) + advance + 1) << what;
            } else {
                // Every other glyph is the very glyph drawn alone upright; lying on its side, as
                // the layout's turn alone would leave it, it would be far off.
                EXPECT_LT(Mismatch(drawn, upright), 0.05) << what;
                EXPECT_GT(Mismatch(drawn, TurnedClockwise(upright)), 0.5) << what;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 18);

    // The picture kept with the tests: the same size, and alike but for the odd edge pixel.
    CImage32 kept;
    ASSERT_TRUE(ReadPng(kFixture, kept)) << kFixture;
    ASSERT_EQ(kept.width, balloon.width);
    ASSERT_EQ(kept.height, balloon.height);
    int64_t inked = 0, off = 0;
    for (int32_t y = 0; y < kept.height; ++y) {
        for (int32_t x = 0; x < kept.width; ++x) {
            const int a = int(balloon.GetPixel(x, y) >> 24), b = int(kept.GetPixel(x, y) >> 24);
            inked += a > 0 || b > 0;
            off += std::abs(a - b) > 64;
        }
    }
    if (off * 100 > inked) {
        const std::string actual = std::string(::testing::TempDir()) + "vertical_balloon_actual.png";
        WritePng(actual, balloon);
        ADD_FAILURE() << off << " of " << inked << " inked pixels differ; this run's picture: " << actual;
    }
}

TEST_F(VerticalFace, PlainTextStandsUprightToo) {
    // Without anti-aliasing the same glyphs are drawn as bits in the same places.
    const CTextBalloon t = Balloon("@IPAMincho", {"ちょっと待って"}, true);
    CImage32 smooth;
    CImage1 bits;
    ASSERT_TRUE(t.Render32(smooth, 600, true));
    ASSERT_TRUE(t.Render1(bits, 600));
    ASSERT_EQ(bits.width, smooth.width);
    ASSERT_EQ(bits.height, smooth.height);
    int64_t both = 0, either = 0;
    for (int32_t y = 0; y < smooth.height; ++y) {
        for (int32_t x = 0; x < smooth.width; ++x) {
            const bool a = (smooth.GetPixel(x, y) >> 24) >= 128, b = bits.GetPixel(x, y) != 0;
            both += a && b;
            either += a || b;
        }
    }
    ASSERT_GT(either, 0);
    EXPECT_GT(double(both) / double(either), 0.7);
}

}  // namespace
}  // namespace tavu
