// A vertical face whose font has neither vertical forms nor vertical measures (a copy of IPAGothic
// without its GSUB, vhea and vmtx tables, made with fontTools and installed for the test alone) draws
// by the rules: ideographs fill their cell, 、。 move to its upper right and small kana up and right in
// their own shapes, brackets and the long-vowel mark and wave dash turn with the column.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi_device_context.h"
#include "platform/gdi_font.h"
#include "platform/test_app.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"

using namespace platform;

namespace {

constexpr int kEm = 40;

// The ink of one character drawn alone at the start of a line, in the line's pixels.
struct LineInk {
    int advance = 0, lineHeight = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    // Doubled, so that middles stay whole.
    int MiddleX2() const { return left + right + 1; }
    int MiddleY2() const { return top + bottom + 1; }
};

LineInk DrawOne(const std::string& family, const std::string& characterUtf8) {
    const int w = 3 * kEm, h = 3 * kEm;
    std::vector<uint32_t> pixels(size_t(w) * h, 0xFFFFFFFFu);
    auto dc = CreateMemoryDC(pixels.data(), w, h, w);
    TLogFont log;
    log.faceName = tavu::Utf8ToSjis(family);
    log.height = -kEm;
    log.quality = 3;  // plain pixels, so that the ink's box is exact
    dc->SelectFont(CreateFontIndirect(log));
    dc->SetBkTransparent(true);
    const std::string sjis = tavu::Utf8ToSjis(characterUtf8);
    dc->TextOut(0, 0, sjis);
    LineInk ink;
    ink.advance = dc->TextExtent(sjis).x;
    ink.lineHeight = dc->TextExtent(sjis).y;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((pixels[size_t(y * w + x)] & 0xFFFFFF) == 0xFFFFFF) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// The ink in the column the line becomes once turned a quarter turn clockwise: its box and where its
// middle stands from the middle of the cell, in half pixels (right and down).
struct ColumnInk {
    int width = 0, height = 0, right2 = 0, down2 = 0;
};

ColumnInk InColumn(const LineInk& line) {
    return {line.Height(), line.Width(), line.lineHeight - line.MiddleY2(), line.MiddleX2() - line.advance};
}

TEST(VerticalFaceRules, AFaceWithoutVerticalFormsOrMeasuresDrawsByTheRules) {
    EnsureTestApp();
    if (!tavu::testtools::CommandWorks("/usr/bin/python3 -c 'import fontTools'"))
        GTEST_SKIP() << "python3-fonttools is needed";
    tavu::testtools::ScratchFolder scratch;
    const std::string copy = scratch.Path() + "/plain.ttf";
    const std::string source =
        tavu::testtools::CommandOutput("fc-list ':family=IPAGothic:style=Regular' file | cut -d: -f1 | head -n1");
    ASSERT_FALSE(source.empty());
    ASSERT_TRUE(tavu::testtools::CommandWorks(
        "/usr/bin/python3 -c \"import sys; from fontTools.ttLib import TTFont\n"
        "f = TTFont(sys.argv[1])\n"
        "for t in ('GSUB', 'vhea', 'vmtx', 'VORG'):\n"
        "    if t in f: del f[t]\n"
        "for n in f['name'].names:\n"
        "    if n.nameID in (1, 3, 4, 6, 16): n.string = 'Sorvel Plain Gothic'\n"
        "f.save(sys.argv[2])\" '" + source.substr(0, source.find('\n')) + "' '" + copy + "'"));
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(copy));
    ASSERT_GE(id, 0);
    const std::string family = QFontDatabase::applicationFontFamilies(id).value(0).toStdString();
    ASSERT_EQ(family, "Sorvel Plain Gothic");
    const std::string vertical = "@" + family;

    // An ideograph fills its cell, upright.
    const LineInk square = DrawOne(family, "国");
    const ColumnInk squareUp = InColumn(DrawOne(vertical, "国"));
    EXPECT_EQ(squareUp.width, square.Width());
    EXPECT_EQ(squareUp.height, square.Height());
    EXPECT_LE(std::abs(squareUp.right2), kEm / 10);
    EXPECT_LE(std::abs(squareUp.down2), kEm / 10);

    // Characters that keep their shape and move: at least how far right and at most how far down
    // from the middle of the cell. 、。 go as far into the upper right as they stood into the lower
    // left across, near the corner; small kana go up and right of the middle.
    const struct {
        const char* character;
        int right2, down2;
    } moved[] = {
        {"、", kEm / 2, -kEm / 2},  {"。", kEm / 2, -kEm / 2},  {"ゃ", kEm / 5, kEm / 10},
        {"っ", kEm / 5, kEm / 10}, {"ァ", kEm / 5, kEm / 10},
    };
    for (const auto& m : moved) {
        SCOPED_TRACE(m.character);
        const LineInk across = DrawOne(family, m.character);
        const ColumnInk up = InColumn(DrawOne(vertical, m.character));
        EXPECT_EQ(up.width, across.Width());
        EXPECT_EQ(up.height, across.Height());
        EXPECT_GE(up.right2, m.right2);
        EXPECT_LE(up.down2, m.down2);
    }
    for (const char* turned : {"ー", "「", "」", "〜"}) {
        SCOPED_TRACE(turned);
        const LineInk across = DrawOne(family, turned);
        const ColumnInk up = InColumn(DrawOne(vertical, turned));
        EXPECT_EQ(up.width, across.Height());
        EXPECT_EQ(up.height, across.Width());
        if (std::string(turned) == "「") {
            EXPECT_GT(up.down2, kEm / 4);
        } else if (std::string(turned) == "」") {
            EXPECT_LT(up.down2, -kEm / 4);
        } else {
            EXPECT_LE(std::abs(up.right2), kEm / 5);
        }
    }
    QFontDatabase::removeApplicationFont(id);
}

}  // namespace
