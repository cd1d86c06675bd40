// The text renderers lay lines out on fixed fake metrics, so the numbers do not depend on the
// machine's fonts: sizes in points and pixels, spacing, line breaks, alignment, italic, edge,
// vertical writing, rotation and the refusal of absurd texts. Two renderings with an installed
// Japanese font check that ink lands inside the measured lines and that vertical writing turns
// the glyphs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "platform/gdi_device_context.h"
#include "platform/gdi_font.h"
#include "platform/test_app.h"
#include "support/text_render.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/gdi_text_surface.h"
#include "vector/manga_vector.h"
#include "vector/text_balloon.h"
#include "vector/text_surface.h"

namespace tavu {
namespace {

// Fixed metrics from the selected font's height h: a one-byte character advances h / 2, a two-byte
// one h, and a line is h high. A drawn character covers its cell: on the anti-aliased surface with
// 200 and its top two rows with 255, so the top of each glyph can be found after turning; on the
// plain surface with 255.
class FakeDC : public platform::TDeviceContext {
public:
    struct Out {
        int x, y;
        std::string bytes;
        uint32_t colour;
    };
    std::vector<Out> outs;
    CImage8* target = nullptr;
    bool antialias = false;

    int H() const { return Font() ? Font()->LogFont().height : 10; }
    void TextOut(int x, int y, const char* text, int length) override {
        outs.push_back({x, y, std::string(text, size_t(length)), TextColor()});
        if (!target) return;
        const int w =
            CharAdvance(length == 2 ? uint8_t(text[0]) * 256u + uint8_t(text[1]) : uint8_t(text[0]));
        for (int j = 0; j < H(); ++j)
            for (int i = 0; i < w; ++i) target->SetPixel(x + i, y + j, j < 2 || !antialias ? 255 : 200);
    }
    platform::TPoint TextExtent(const std::string& text) const override {
        return {int(text.size()) * H(), H()};
    }
    int CharAdvance(unsigned code) const override { return code > 0xFF ? H() : H() / 2; }
    platform::TTextMetric GetTextMetrics() const override {
        platform::TTextMetric m;
        m.tmHeight = H();
        return m;
    }
};

class FakeSurface : public CTextSurface {
public:
    FakeDC measure, draw;
    CImage8 coverage;
    int begun = 0;
    bool antialias = false;

    platform::TDeviceContext* MeasureContext() override { return &measure; }
    platform::TDeviceContext* Begin(int32_t w, int32_t h, bool aa) override {
        ++begun;
        antialias = aa;
        if (!coverage.Resize(w, h)) return nullptr;
        coverage.Fill(0);
        draw.outs.clear();
        draw.target = &coverage;
        draw.antialias = aa;
        return &draw;
    }
    bool ReadCoverage(CImage8& out) override { return out.Copy(coverage); }

    // Where each drawn line starts: the first character drawn at each new y.
    std::vector<std::pair<int, int>> LineStarts() const {
        std::vector<std::pair<int, int>> starts;
        for (size_t i = 0; i < draw.outs.size(); ++i) {
            if (i == 0 || draw.outs[i].y != draw.outs[i - 1].y)
                starts.push_back({draw.outs[i].x, draw.outs[i].y});
        }
        return starts;
    }
};

CTextBalloon Text(std::vector<std::string> lines, double cs, bool pixels = true) {
    CTextBalloon t;
    t.SetFont("Fake", 128);  // an empty face would select no font, and the metrics follow the font
    t.unitPixel = pixels;
    t.cs = cs;
    t.lines = std::move(lines);
    return t;
}

class TextRenderers : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureTestApp(); }
};

TEST_F(TextRenderers, LinesAreLaidOutOnTheMeasuredBoxes) {
    using Starts = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        CTextBalloon text;
        int width, height;
        Starts starts;
    };
    const std::string ten(10, 'A'), six(6, 'A');
    std::vector<Case> cases;
    cases.push_back({"12 pt at 600 dpi is 100 pixels", Text({"AA"}, 12, false), 100, 100, {{0, 0}}});
    cases.push_back({"400 pt is held at 512 pixels", Text({"A"}, 400, false), 256, 512, {{0, 0}}});
    cases.push_back({"pixel sizes too", Text({"A"}, 100000), 256, 512, {{0, 0}}});
    cases.push_back({"left", Text({ten, six}, 20), 100, 40, {{0, 0}, {0, 20}}});
    Case centre{"centre", Text({ten, six}, 20), 100, 40, {{0, 0}, {20, 20}}};
    centre.text.align = 1;
    cases.push_back(centre);
    Case right{"right", Text({ten, six}, 20), 100, 40, {{0, 0}, {40, 20}}};
    right.text.align = 2;
    cases.push_back(right);
    Case spaced{"letter spacing 2 px", Text({"AAA"}, 20), 36, 20, {{0, 0}}};
    spaced.text.cm = 2;
    cases.push_back(spaced);
    Case spacedPt{"letter spacing 1.2 pt is 10 px", Text({"AAA"}, 20), 60, 20, {{0, 0}}};
    spacedPt.text.unitPixel = false;
    spacedPt.text.cs = 2.4;
    spacedPt.text.cm = 1.2;
    cases.push_back(spacedPt);
    Case lead{"line spacing -5 px", Text({"A", "A", "A"}, 40), 20, 120, {{0, 0}, {0, 35}, {0, 70}}};
    lead.text.lm = -5;
    cases.push_back(lead);
    Case wide{"line spacing 6 px", Text({"A", "A"}, 20), 10, 52, {{0, 0}, {0, 26}}};
    wide.text.lm = 6;
    cases.push_back(wide);
    Case italic{"italic grows by half the height", Text({"AA"}, 21), 30, 21, {{0, 0}}};
    italic.text.italic = true;
    cases.push_back(italic);
    cases.push_back({"empty lines keep their height", Text({"AA", "", "A"}, 20), 20, 60, {{0, 0}, {0, 40}}});
    cases.push_back({"two-byte characters", Text({"\x82\xa0\x82\xa2", "A"}, 20), 40, 40, {{0, 0}, {0, 20}}});

    for (const Case& c : cases) {
        FakeSurface surface;
        CImage1 bits;
        ASSERT_TRUE(c.text.Render1(bits, 600, surface)) << c.what;
        EXPECT_EQ(bits.width, c.width) << c.what;
        EXPECT_EQ(bits.height, c.height) << c.what;
        EXPECT_EQ(surface.LineStarts(), c.starts) << c.what;
        EXPECT_FALSE(surface.antialias);
    }
}

TEST_F(TextRenderers, EdgeWidensTheRasterAndIsPaintedAroundTheGlyphs) {
    CTextBalloon t = Text({std::string(10, 'A'), std::string(6, 'A')}, 20);
    t.align = 1;
    t.edgePixel = 3;
    t.textColor = 0xff102030u;
    t.edgeColor = 0xffa0b0c0u;
    FakeSurface surface;
    CImage32 out;
    ASSERT_TRUE(t.Render32(out, 600, false, surface));
    EXPECT_EQ(out.width, 106);
    EXPECT_EQ(out.height, 46);
    EXPECT_EQ(surface.LineStarts(), (std::vector<std::pair<int, int>>{{3, 3}, {23, 23}}));
    // Plain glyphs go on the 1-bit surface in white.
    EXPECT_EQ(surface.draw.outs[0].colour, 0xffffffu);
    EXPECT_EQ(out.GetPixel(3, 3), 0xff102030u);
    EXPECT_EQ(out.GetPixel(0, 0), 0xffa0b0c0u);
    EXPECT_EQ(out.GetPixel(105, 45), 0u);          // four pixels from the second line: beyond the edge
    EXPECT_EQ(out.GetPixel(85, 45), 0xffa0b0c0u);  // three below and right of it
    EXPECT_EQ(out.GetPixel(86, 45), 0u);
}

TEST_F(TextRenderers, AntialiasedTextCarriesCoverageAsAlpha) {
    CTextBalloon t = Text({"AA"}, 20);
    t.textColor = 0xff336699u;
    FakeSurface surface;
    CImage32 out;
    ASSERT_TRUE(t.Render32(out, 600, true, surface));
    EXPECT_TRUE(surface.antialias);
    EXPECT_EQ(surface.draw.outs[0].colour, 0u);  // black glyphs on the white surface
    EXPECT_EQ(out.GetPixel(5, 0), 0xff336699u);
    EXPECT_EQ(out.GetPixel(5, 10), 0xc8336699u);
}

TEST_F(TextRenderers, VerticalTextTurnsTheLinesIntoColumnsFromTheRight) {
    CTextBalloon t = Text({"AAAA", "AA"}, 20);
    t.column = true;
    FakeSurface surface;
    CImage1 bits;
    ASSERT_TRUE(t.Render1(bits, 600, surface));
    ASSERT_EQ(bits.width, 40);
    ASSERT_EQ(bits.height, 40);
    EXPECT_EQ(bits.GetPixel(30, 39), 1);  // the first line, read from the top, is the right column
    EXPECT_EQ(bits.GetPixel(10, 19), 1);
    EXPECT_EQ(bits.GetPixel(10, 20), 0);  // the second column is only two characters long

    // The glyphs turn with the lines: the top of each one now faces right.
    CImage32 out;
    t.textColor = 0xff000000u;
    ASSERT_TRUE(t.Render32(out, 600, true, surface));
    EXPECT_EQ(out.GetPixel(39, 5) >> 24, 255u);
    EXPECT_EQ(out.GetPixel(38, 5) >> 24, 255u);
    EXPECT_EQ(out.GetPixel(37, 5) >> 24, 200u);
    EXPECT_EQ(out.GetPixel(19, 5) >> 24, 255u);
}

TEST_F(TextRenderers, RotationTurnsTheFinishedTextClockwiseAboutItsCentre) {
    CTextBalloon t = Text({std::string(10, 'A')}, 20);
    t.rotRad = 0.5;
    FakeSurface surface;
    CImage32 out;
    ASSERT_TRUE(t.Render32(out, 600, false, surface));
    // 100 x 20 turned by 0.5 radians: 100 cos + 20 sin by 100 sin + 20 cos, rounded up.
    EXPECT_EQ(out.width, 98);
    EXPECT_EQ(out.height, 66);
    // Clockwise on screen: the end of the line goes down, its start up.
    EXPECT_NE(out.GetPixel(88, 50) >> 24, 0u);
    EXPECT_EQ(out.GetPixel(88, 15) >> 24, 0u);
    EXPECT_NE(out.GetPixel(10, 15) >> 24, 0u);
    EXPECT_EQ(out.GetPixel(10, 50) >> 24, 0u);
}

TEST_F(TextRenderers, AbsurdTextsAreRefusedBeforeAnythingIsAllocated) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        CTextBalloon text;
        bool plainRefusedToo;  // the plain renderer does not draw edges and rotations
    };
    std::vector<Case> cases;
    cases.push_back({"size 0", Text({"A"}, 0), true});
    cases.push_back({"negative size", Text({"A"}, -20), true});
    cases.push_back({"size not a number", Text({"A"}, nan), true});
    cases.push_back({"more lines than allowed",
                     Text(std::vector<std::string>(CTextBalloon::kMaxLines + 1, "A"), 10), true});
    cases.push_back({"taller than a canvas", Text(std::vector<std::string>(100, "A"), 512), true});
    cases.push_back({"wider than a canvas", Text({std::string(200, 'A')}, 512), true});
    cases.push_back(
        {"larger than allowed in all", Text(std::vector<std::string>(30, std::string(60, 'A')), 512), true});
    Case spacing{"spacing not a number", Text({"A"}, 20), true};
    spacing.text.lm = nan;
    cases.push_back(spacing);
    Case edge{"edge of a billion pixels", Text({"A"}, 20), false};
    edge.text.edgePixel = 1000000000;
    cases.push_back(edge);
    Case turn{"infinite rotation", Text({"A"}, 20), false};
    turn.text.rotRad = std::numeric_limits<double>::infinity();
    cases.push_back(turn);

    for (const Case& c : cases) {
        FakeSurface surface, plainSurface;
        CImage32 out(3, 3);
        EXPECT_FALSE(c.text.Render32(out, 600, true, surface)) << c.what;
        EXPECT_EQ(surface.begun, 0) << c.what;
        EXPECT_EQ(out.width, 3) << c.what;
        CImage1 bits;
        ASSERT_TRUE(bits.Resize(3, 3));
        EXPECT_EQ(c.text.Render1(bits, 600, plainSurface), !c.plainRefusedToo) << c.what;
        if (c.plainRefusedToo) {
            EXPECT_EQ(plainSurface.begun, 0) << c.what;
            EXPECT_EQ(bits.width, 3) << c.what;
        }
    }
}

// The lines measured with the renderer's own measure, in the face and size the text asks for.
std::vector<NRECT> MeasureLines(const CTextBalloon& t, int size) {
    CTextRender r;
    r.SetFace(t.font, t.charSet);
    r.SetHeight(size);
    uint32_t pixel = 0;
    auto dc = platform::CreateMemoryDC(&pixel, 1, 1, 1);
    std::vector<NRECT> boxes;
    for (const std::string& line : t.lines) {
        NRECT box;
        r.DrawText(dc.get(), line, 0, 0, box, false);
        boxes.push_back(box);
    }
    return boxes;
}

// The box of the inked pixels: alpha not 0, or bits set.
template <class TImage>
NRECT InkBox(const TImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    NRECT box;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t v = image.GetPixel(x, y);
            if (sizeof(image.pixels[0]) == 4 ? v >> 24 : v) box.Union(NRECT(x, y, 1, 1));
        }
    }
    return box;
}

TEST_F(TextRenderers, InstalledJapaneseFontPutsItsInkInsideTheMeasuredLines) {
    CTextBalloon t = Text({Utf8ToSjis("あ漢A"), Utf8ToSjis("Aか")}, 24);
    t.SetFont("IPAGothic", 128);
    t.align = 2;
    t.textColor = 0xff000000u;
    const std::vector<NRECT> lines = MeasureLines(t, 24);
    const int32_t w = std::max(lines[0].width, lines[1].width), h = lines[0].height;
    ASSERT_GT(lines[0].width, lines[1].width);
    ASSERT_GT(h, 16);

    CImage32 out;
    ASSERT_TRUE(t.Render32(out, 600, true));
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, 2 * h);
    const NRECT first = InkBox(out, 0, 0, w, h), second = InkBox(out, 0, h, w, 2 * h);
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_TRUE(NRECT(0, 0, lines[0].width, h).ContainsRect(first));
    EXPECT_TRUE(NRECT(w - lines[1].width, h, lines[1].width, h).ContainsRect(second));
    EXPECT_GT(second.x, w - lines[1].width - 1);  // right-aligned: nothing of it at the left

    // The plain renderer draws the same lines in bits.
    CImage1 bits;
    ASSERT_TRUE(t.Render1(bits, 600));
    ASSERT_EQ(bits.width, w);
    ASSERT_EQ(bits.height, 2 * h);
    const NRECT plainFirst = InkBox(bits, 0, 0, w, h), plainSecond = InkBox(bits, 0, h, w, 2 * h);
    ASSERT_FALSE(plainFirst.IsEmpty());
    ASSERT_FALSE(plainSecond.IsEmpty());
    EXPECT_TRUE(NRECT(0, 0, lines[0].width, h).ContainsRect(plainFirst));
    EXPECT_TRUE(NRECT(w - lines[1].width, h, lines[1].width, h).ContainsRect(plainSecond));
}

TEST_F(TextRenderers, InstalledFontWithoutVerticalFormsIsTurnedForVerticalWriting) {
    // "一" is a wide, flat stroke: vertical writing with a face that has no vertical forms turns it
    // upright with the rest of the picture.
    CTextBalloon t = Text({Utf8ToSjis("一一")}, 40);
    t.SetFont("IPAGothic", 128);
    CImage32 across, down;
    ASSERT_TRUE(t.Render32(across, 600, true));
    t.column = true;
    ASSERT_TRUE(t.Render32(down, 600, true));
    EXPECT_EQ(down.width, across.height);
    EXPECT_EQ(down.height, across.width);
    const NRECT a = InkBox(across, 0, 0, across.width, across.height);
    const NRECT d = InkBox(down, 0, 0, down.width, down.height);
    EXPECT_GT(a.width, 4 * a.height);
    EXPECT_GT(d.height, 4 * d.width);
}

TEST_F(TextRenderers, TurnedSmoothTextKeepsItsGlyphs) {
    // The turned picture keeps the coverage of the glyphs (and of their edge): about as many pixels
    // at least half covered, and as much coverage in all, at any angle.
    struct Ink {
        int64_t pixels = 0, coverage = 0;
    };
    const auto inkOf = [](const CImage32& picture) {
        Ink ink;
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) {
                const uint32_t a = picture.GetPixel(x, y) >> 24;
                ink.pixels += a >= 128;
                ink.coverage += a;
            }
        }
        return ink;
    };
    for (const int32_t edge : {0, 3}) {
        CTextBalloon t = Text({Utf8ToSjis("回転テキスト")}, 24);
        t.SetFont("IPAGothic", 128);
        t.edgePixel = edge;
        t.textColor = 0xff000000u;
        t.edgeColor = 0xffffffffu;
        CImage32 flat;
        ASSERT_TRUE(t.Render32(flat, 600, true));
        const Ink before = inkOf(flat);
        ASSERT_GT(before.pixels, 500);
        for (const double angle : {0.2, 1.0, M_PI}) {
            t.rotRad = angle;
            CImage32 turned;
            ASSERT_TRUE(t.Render32(turned, 600, true));
            const Ink after = inkOf(turned);
            EXPECT_NEAR(double(after.pixels) / double(before.pixels), 1.0, 0.05) << edge << " " << angle;
            EXPECT_NEAR(double(after.coverage) / double(before.coverage), 1.0, 0.03) << edge << " " << angle;
        }
    }
}

TEST_F(TextRenderers, TextObjectKeepsItsPlaceAndTakesTheDepthItsLookNeeds) {
    CObjectCanvas canvas;
    canvas.width = 400;
    canvas.height = 300;
    CMangaVector v;
    v.SetOwner(&canvas);
    v.InitText("t");
    v.text.SetFont("IPAGothic", 128);
    v.text.unitPixel = true;
    v.text.cs = 30;
    v.text.AddLine(Utf8ToSjis("テキスト"));
    v.rect.Set(50, 60, 1, 1);
    v.prop.color = 0xff0000ffu;

    ASSERT_TRUE(v.RenderText());
    EXPECT_EQ(v.rasterDepth, 1);
    EXPECT_EQ(v.rect.x, 50);
    EXPECT_EQ(v.rect.y, 60);
    EXPECT_EQ(v.rect.width, v.tiles1.width);
    EXPECT_GT(v.rect.width, v.rect.height);

    v.prop.aa = true;
    ASSERT_TRUE(v.RenderText());
    EXPECT_EQ(v.rasterDepth, 32);
    EXPECT_EQ(v.text.textColor, 0xff0000ffu);
    EXPECT_EQ(v.rect.x, 50);
    bool blue = false;
    for (int32_t y = 0; y < int32_t(v.tiles32.height) && !blue; ++y)
        for (int32_t x = 0; x < int32_t(v.tiles32.width) && !blue; ++x)
            blue = v.tiles32.GetPixel(x, y) == 0xff0000ffu;
    EXPECT_TRUE(blue);

    // A refused text leaves the raster it had.
    const int32_t width = v.rect.width;
    v.text.cs = 0;
    EXPECT_FALSE(v.RenderText());
    EXPECT_EQ(v.rasterDepth, 32);
    EXPECT_EQ(v.rect.width, width);
    EXPECT_EQ(v.rect.x, 50);
}

}  // namespace
}  // namespace tavu
