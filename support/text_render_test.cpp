// The text renderer places characters itself: each advances by its glyph width plus the letter
// spacing, double-byte characters go out whole, a clip stops drawing but not measuring, and the
// context gets its font and background mode back. Fixed metrics make the layout exact; one text drawn
// with an installed Japanese font puts its ink where it was measured.
#include "support/text_render.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/image_view.h"
#include "platform/gdi_device_context.h"
#include "platform/gdi_font.h"
#include "platform/test_app.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

// A context with fixed metrics that records what is drawn: letters are 10 wide, a two-byte character
// 20, the half-width katakana 0xB1 7 and 'Z' has no width of its own; lines are 14 high.
class FakeTextDC : public platform::TDeviceContext {
public:
    struct Out {
        int x, y;
        std::string bytes;
        std::shared_ptr<platform::TGdiFont> font;
        bool transparent;
    };
    std::vector<Out> outs;
    std::vector<unsigned> asked;

    void TextOut(int x, int y, const char* text, int length) override {
        outs.push_back({x, y, std::string(text, size_t(length)), Font(), BkTransparent()});
    }
    platform::TPoint TextExtent(const std::string& text) const override { return {int(text.size()) * 5, 30}; }
    int CharAdvance(unsigned code) const override {
        const_cast<FakeTextDC*>(this)->asked.push_back(code);
        if (code == 'Z') return 0;
        if (code == 0xB1) return 7;
        return code > 0xFF ? 20 : 10;
    }
    platform::TTextMetric GetTextMetrics() const override {
        platform::TTextMetric m;
        m.tmHeight = 14;
        return m;
    }
};

class TextRenderTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureTestApp(); }
    FakeTextDC dc;
    CTextRender render;
    NRECT bounds;
};

TEST_F(TextRenderTest, LetterSpacingMovesEachCharacterAndShapesTheBounds) {
    struct Case {
        int spacing;
        int secondX;
        int width;
    };
    for (const Case c : {Case{0, 110, 20}, Case{2, 112, 24}, Case{-2, 108, 18}}) {
        dc.outs.clear();
        render.SetLetterSpacing(c.spacing);
        render.DrawText(&dc, "AB", 100, 5, bounds, true);
        ASSERT_EQ(dc.outs.size(), 2u);
        EXPECT_EQ(dc.outs[0].x, 100);
        EXPECT_EQ(dc.outs[1].x, c.secondX) << c.spacing;
        EXPECT_EQ(dc.outs[1].y, 5);
        EXPECT_EQ(bounds, NRECT(100, 5, c.width, 14)) << c.spacing;
    }
    // Measuring draws nothing; an empty text is one pixel wide and a line high.
    dc.outs.clear();
    render.DrawText(&dc, "", 7, 8, bounds, true);
    EXPECT_EQ(bounds, NRECT(7, 8, 1, 14));
    render.DrawText(&dc, "AB", 0, 0, bounds, false);
    EXPECT_TRUE(dc.outs.empty());
}

TEST_F(TextRenderTest, CharactersAreTakenWholeByTheirShiftJisLength) {
    // "\x82\xA0" is a two-byte hiragana, 0xB1 a one-byte half-width katakana, and a lead byte at the
    // very end stands alone.
    render.DrawText(&dc, "\x82\xA0\xB1Z\x82", 0, 0, bounds, true);
    ASSERT_EQ(dc.outs.size(), 4u);
    EXPECT_EQ(dc.outs[0].bytes, "\x82\xA0");
    EXPECT_EQ(dc.outs[1].bytes, "\xB1");
    EXPECT_EQ(dc.outs[1].x, 20);
    EXPECT_EQ(dc.outs[2].x, 27);
    // 'Z' has no width: two thirds of the height of the rest of the text ("Z\x82": 30 / 3 * 2).
    EXPECT_EQ(dc.outs[3].x, 47);
    EXPECT_EQ(dc.outs[3].bytes, "\x82");
    EXPECT_EQ(dc.asked, (std::vector<unsigned>{0x82A0, 0xB1, 'Z', 0x82}));
    EXPECT_EQ(bounds.width, 57);
}

TEST_F(TextRenderTest, ClipStopsDrawingButNotMeasuring) {
    const NRECT clip(0, 0, 29, 14);
    render.clip = &clip;
    render.DrawText(&dc, "ABC", 0, 0, bounds, true);
    ASSERT_EQ(dc.outs.size(), 2u);  // the third cell sticks out by one pixel
    EXPECT_EQ(bounds.width, 30);
}

TEST_F(TextRenderTest, FontAndBackgroundModeAreTheContextsAgainAfterDrawing) {
    auto own = platform::CreateFontIndirect(platform::TLogFont{});
    dc.SelectFont(own);
    dc.SetBkTransparent(false);
    render.SetColors(0xFF102030u, 0xFFFFFFFFu);
    render.DrawText(&dc, "A", 0, 0, bounds, true);
    ASSERT_EQ(dc.outs.size(), 1u);
    EXPECT_NE(dc.outs[0].font, own);
    EXPECT_EQ(dc.outs[0].font->LogFont().faceName, "MS UI Gothic");
    EXPECT_EQ(dc.outs[0].font->LogFont().height, 10);
    EXPECT_TRUE(dc.outs[0].transparent);
    EXPECT_EQ(dc.TextColor(), 0x302010u);
    EXPECT_EQ(dc.Font(), own);
    EXPECT_FALSE(dc.BkTransparent());

    // A built font without a face selects nothing: the context's own font draws.
    render.SetFace("", 128);
    render.DrawText(&dc, "A", 0, 0, bounds, true);
    EXPECT_EQ(dc.outs[1].font, own);
}

TEST_F(TextRenderTest, InstalledJapaneseFontPutsInkWhereItWasMeasured) {
    CImageView view(120, 50);
    view.Fill(0xFFFFFFFFu);
    CTextRender r;
    r.SetFace(Utf8ToSjis("ＭＳ ゴシック"), 128);
    r.SetHeight(28);
    r.SetLetterSpacing(3);
    const std::string text = Utf8ToSjis("あ漢A");
    NRECT measured, drawn;
    r.DrawText(view.MemoryDC(), text, 6, 9, measured, false);
    EXPECT_EQ(view.GetPixel(20, 20), 0xFFFFFFFFu);  // measuring leaves the picture alone
    r.DrawText(view.MemoryDC(), text, 6, 9, drawn, true);
    EXPECT_EQ(drawn, measured);
    EXPECT_LE(measured.height, 28);  // the cell height asked for
    EXPECT_GT(measured.height, 20);

    // The cells of the characters, from the measures of the text's beginnings.
    NRECT one, two;
    r.DrawText(view.MemoryDC(), text.substr(0, 2), 6, 9, one, false);
    r.DrawText(view.MemoryDC(), text.substr(0, 4), 6, 9, two, false);
    const int edges[] = {6, 6 + one.width, 6 + two.width, measured.x + measured.width};
    EXPECT_LT(edges[1], edges[2]);
    EXPECT_LT(edges[2], edges[3]);

    // Each cell holds ink, and no ink lies outside the measured bounds.
    std::vector<int> inkPerCell(3, 0);
    int outside = 0;
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            if ((view.GetPixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) continue;
            if (!measured.Contains(x, y)) {
                ++outside;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                if (x >= edges[c] && x < edges[c + 1]) ++inkPerCell[size_t(c)];
        }
    }
    EXPECT_EQ(outside, 0);
    for (int c = 0; c < 3; ++c) EXPECT_GT(inkPerCell[size_t(c)], 5) << c;
}

}  // namespace
}  // namespace tavu
