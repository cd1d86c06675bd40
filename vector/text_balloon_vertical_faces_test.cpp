// Every installed Japanese face that the font list offers writes vertical text with its own vertical
// forms: the glyph a column shows for 、。ー「」〜ゃっァ is compared with the face's vertical form of that
// character as the font file itself gives it, read apart from the program (its GSUB table through
// fontTools, the glyph through FreeType, testdata/vertical_forms.py). Where the face has no form
// that is the same character (Droid Sans Fallback's table points at unrelated ideographs), the
// column shows the character's own glyph, moved or turned by the rule for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "image/image32.h"
#include "image/test_fixture_path.h"
#include "platform/test_app.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/font_list.h"
#include "vector/text_balloon.h"
#include "vector/vertical_text_test_util.h"

namespace tavu {
namespace {

using testtools::AlphaOf;
using testtools::Inked;
using testtools::InkBox;
using testtools::Mirrored;
using testtools::Mismatch;
using testtools::Plane;
using testtools::TurnedClockwise;

// The character size in pixels (the cell height of the line).
constexpr int kLineSize = 48;
const char* const kJapaneseFaces[] = {"Droid Sans Fallback", "IPAGothic",        "IPAPGothic",        "IPAMincho",
                              "IPAPMincho",          "Noto Sans CJK JP", "Noto Serif CJK JP"};
// Each character between ideographs, as in running text.
const char* const kProbeLine = "国、国。国ー国「国」国〜国ゃ国っ国ァ国";

// A face's own glyphs, read from its font file: across (H) and, where its vertical features
// substitute one, the vertical form (V), by code point.
struct FaceGlyphs {
    int upem = 0;
    int squareAdvance = 0;  // of 国, in font units
    std::map<char32_t, Plane> across, vertical;
};

Plane PlaneOfHex(int w, int h, const std::string& hex) {
    Plane p;
    p.w = w;
    p.h = h;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) p.a.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    p.a.resize(size_t(w) * size_t(h));
    return p;
}

// Runs the reader over the faces, each at its em in pixels; one entry per face, in order.
std::vector<FaceGlyphs> ReadFaces(const std::string& characters, const std::vector<std::pair<std::string, int>>& faces) {
    std::string command = "/usr/bin/python3 '" + TestFixturePath("testdata/vertical_forms.py") + "' '" + characters + "'";
    for (const auto& [face, em] : faces) command += " '" + face + "=" + std::to_string(em) + "'";
    std::istringstream out(testtools::CommandOutput(command));
    std::vector<FaceGlyphs> read;
    std::string kind;
    while (out >> kind) {
        if (kind == "F") {
            read.emplace_back();
            out >> read.back().upem >> read.back().squareAdvance;
            continue;
        }
        std::string code, hex;
        int w = 0, h = 0;
        out >> code >> w >> h;
        if (w > 0 && h > 0) out >> hex;
        if (read.empty()) break;
        const char32_t c = char32_t(std::stoul(code, nullptr, 16));
        (kind == "V" ? read.back().vertical : read.back().across)[c] = Inked(PlaneOfHex(w, h, hex));
    }
    return read;
}

// The code point of one character of up to three bytes of UTF-8.
char32_t CodePoint(const std::string& utf8) {
    const auto byte = [&](size_t i) { return char32_t(uint8_t(utf8[i])); };
    if (utf8.size() == 1) return byte(0);
    if (utf8.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    if (utf8.size() == 3) return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return 0;
}

// Whether a vertical form is a form of the character at all: its glyph across, moved, turned either
// way or turned and mirrored.
bool SameCharacter(const Plane& form, const Plane& across) {
    const Plane cw = TurnedClockwise(across), ccw = TurnedClockwise(TurnedClockwise(cw));
    for (const Plane& p : {across, cw, ccw, Mirrored(cw), Mirrored(ccw)})
        if (Mismatch(form, p) < 0.4) return true;
    return false;
}

// What a column shows for a character with no vertical form of its face's.
Plane ByRule(char32_t c, const Plane& across) {
    if (c == U'ー' || c == U'「' || c == U'」') return TurnedClockwise(across);
    if (c == U'〜' || c == U'～') return Mirrored(TurnedClockwise(across));
    return across;  // 、。 and small kana keep their shape and move
}

class VerticalFaces : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureTestApp(); }
};

TEST_F(VerticalFaces, EachFaceDrawsItsOwnVerticalForms) {
    if (!testtools::CommandWorks("/usr/bin/python3 -c 'import fontTools, freetype'") ||
        !testtools::CommandWorks("fc-list --version"))
        GTEST_SKIP() << "python3-fonttools, python3-freetype and fontconfig are needed";
    CFontList list;
    uint32_t pixel = 0;
    auto dc = platform::CreateMemoryDC(&pixel, 1, 1, 1);
    list.Enumerate(dc.get(), true);

    // The characters as the program holds and draws them (Shift-JIS turns 〜 into ～).
    const std::string sjisLine = Utf8ToSjis(kProbeLine);
    const std::string drawnLine = SjisToUtf8(sjisLine);
    std::vector<std::pair<std::string, int>> faces;
    for (const char* face : kJapaneseFaces) {
        int32_t index = -1;
        if (!list.FindFace("@" + Utf8ToSjis(face), index)) continue;
        // The em in pixels at this size: ideographs are a full em wide.
        faces.push_back({face, testtools::Cells(face, Utf8ToSjis("国"), kLineSize).at(0).second});
    }
    if (faces.empty()) GTEST_SKIP() << "no Japanese face is installed";
    const std::vector<FaceGlyphs> read = ReadFaces(drawnLine, faces);
    ASSERT_EQ(read.size(), faces.size());

    int otherCharacters = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::string& face = faces[f].first;
        const int em = faces[f].second;
        const FaceGlyphs& own = read[f];
        ASSERT_GT(own.upem, 0) << face << ": fontconfig does not find its file";
        ASSERT_EQ(own.squareAdvance, own.upem) << face << ": 国 is not an em wide";

        const CTextBalloon balloon = testtools::Balloon("@" + std::string(face), {kProbeLine}, true, kLineSize);
        CImage32 picture;
        ASSERT_TRUE(balloon.Render32(picture, 600, true)) << face;
        const int column = picture.width;  // one line
        int top = 0;
        for (const auto& [sjis, advance] : testtools::Cells("@" + face, sjisLine, kLineSize)) {
            const std::string what = SjisToUtf8(sjis);
            const char32_t c = CodePoint(what);
            const NRECT cell(0, top, column, advance);
            top += advance;
            const NRECT ink = InkBox(picture, cell);
            SCOPED_TRACE(face + " " + what);
            ASSERT_FALSE(ink.IsEmpty());
            ASSERT_TRUE(own.across.count(c));
            const Plane drawn = AlphaOf(picture, ink);
            const Plane& across = own.across.at(c);
            if (c == U'国') {
                // Upright, the glyph it is across.
                EXPECT_LT(Mismatch(drawn, across), 0.15);
                continue;
            }
            const auto form = own.vertical.find(c);
            const bool hasForm = form != own.vertical.end() && SameCharacter(form->second, across);
            if (hasForm) {
                EXPECT_LT(Mismatch(drawn, form->second), 0.2) << "not the face's vertical form";
            } else {
                EXPECT_LT(Mismatch(drawn, ByRule(c, across)), 0.2) << "not the character by its rule";
                if (form != own.vertical.end()) {
                    ++otherCharacters;
                    EXPECT_GT(Mismatch(drawn, form->second), 0.5) << "another character";
                }
            }
            // Where it stands in its cell, in half pixels from the cell's middle (right, down).
            const int across2 = 2 * ink.x + ink.width - column, down2 = 2 * (ink.y - cell.y) + ink.height - advance;
            if (c == U'、' || c == U'。') {
                EXPECT_GE(across2, em / 8) << "not at the right";
                EXPECT_LE(down2, -em / 8) << "not at the top";
            } else if (c == U'ゃ' || c == U'っ' || c == U'ァ') {
                EXPECT_GE(across2, em / 10) << "not right of the middle";
                EXPECT_LE(down2, em / 10) << "below the middle";
            } else if (c == U'「') {
                EXPECT_GT(down2, 1) << "not in the lower half";
            } else if (c == U'」') {
                EXPECT_LT(down2, -1) << "not in the upper half";
            } else {
                EXPECT_LE(std::abs(across2), em / 5) << "not in the middle of the column";
            }
        }
    }
    // Droid Sans Fallback's 'vert' table, made for another glyph order, is what this guards against.
    int32_t droid = -1;
    if (list.FindFace(Utf8ToSjis("@Droid Sans Fallback"), droid)) {
        EXPECT_GT(otherCharacters, 0);
    }
}

}  // namespace
}  // namespace tavu
