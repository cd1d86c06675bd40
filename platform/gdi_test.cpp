// Painting: what is drawn into a window stays in its retained picture and reads back exactly; a
// window nothing draws on shows its colour without a picture of its own; memory
// DCs work on our own pixel block; lines stop before their end point; paint boxes draw at their place
// in the parent; OnPaint runs when the system asks, not after the program's own drawing; text
// rasters come out as 1-bit DIB rows; fonts of the program and of documents map to installed
// families, vertical faces too.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/forms_form.h"
#include "platform/forms_image.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/gdi_canvas.h"
#include "platform/gdi_device_context.h"
#include "platform/gdi_font.h"
#include "platform/gdi_font_enum.h"
#include "platform/gdi_mono_dib_section.h"
#include "platform/qt_hosts.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/textcode/sjis_utf8.h"

using namespace platform;

namespace {

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        form = std::make_unique<TForm>("TFormGdiTest");
        form->SetClientSize(64, 48);
        form->Show();
        test::Pump();
    }
    std::unique_ptr<TForm> form;
};

TEST_F(GdiTest, PictureBlittedIntoAWindowReadsBackExactlyWithAlphaIgnored) {
    // A view's pixels: our own block, 0xAARRGGBB, some with alpha 0 (a screen ignores alpha).
    const int w = 5, h = 3;
    std::vector<uint32_t> block(size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        block[size_t(i)] = (i % 2 ? 0x00000000u : 0xFF000000u) | uint32_t(i * 0x010203);
    auto view = CreateMemoryDC(block.data(), w, h, w);
    auto window = GetWindowDC(form.get());
    ASSERT_TRUE(window->BitBlt(10, 20, w, h, *view, 0, 0));
    // Drawing outside a paint event survives repaints of the window.
    form->Repaint();
    test::Pump();
    std::vector<uint32_t> back(size_t(w) * h);
    ASSERT_TRUE(ReadWindowPixels(form.get(), 10, 20, w, h, back.data()));
    for (int i = 0; i < w * h; ++i) EXPECT_EQ(back[size_t(i)], block[size_t(i)] | 0xFF000000u) << i;

    // Writing through the DC changes our block (no copy), and a blit clipped at the edges copies the rest.
    view->SetPixel(0, 0, 0x0000FF);  // red as 0x00BBGGRR
    EXPECT_EQ(block[0] & 0x00FFFFFFu, 0x00FF0000u);
    ASSERT_TRUE(window->BitBlt(62, 46, w, h, *view, 0, 0));
    uint32_t corner = 0;
    ASSERT_TRUE(ReadWindowPixels(form.get(), 62, 46, 1, 1, &corner));
    EXPECT_EQ(corner, 0xFFFF0000u);
}

TEST_F(GdiTest, AWindowThatDrawsNothingShowsItsColourAndKeepsWhatIsDrawnOnItLater) {
    auto* client = detail::SurfaceOf(form.get());
    ASSERT_NE(client, nullptr);
    // What the screen shows of the client area, as 0xRRGGBB.
    auto shown = [&](int x, int y) { return client->grab().toImage().pixel(x, y) & 0xFFFFFFu; };
    form->SetColor(0x0000FF);  // red, as 0x00BBGGRR
    test::Pump();
    EXPECT_EQ(shown(5, 5), 0xFF0000u);
    form->SetClientSize(96, 64);
    test::Pump();
    EXPECT_EQ(shown(90, 60), 0xFF0000u);
    EXPECT_FALSE(client->HasSurface());  // nothing to keep: no window-sized picture

    // Drawn on from outside a paint: what was drawn stays through repaints and changes of size.
    GetWindowDC(form.get())->FillRect(TRect{2, 2, 10, 10}, 0x00FF00);
    test::Pump();
    EXPECT_EQ(shown(5, 5), 0x00FF00u);
    EXPECT_EQ(shown(20, 20), 0xFF0000u);
    form->SetClientSize(120, 80);
    test::Pump();
    EXPECT_EQ(shown(5, 5), 0x00FF00u);
    EXPECT_EQ(shown(110, 70), 0xFF0000u);
    form->SetColor(0xFF0000);  // blue covers all
    test::Pump();
    EXPECT_EQ(shown(5, 5), 0x0000FFu);
}

TEST_F(GdiTest, LinesOmitTheirEndPointAndPolylinesAndEllipsesStayInTheirBox) {
    std::vector<uint32_t> block(16 * 16, 0xFFFFFFFFu);
    auto dc = CreateMemoryDC(block.data(), 16, 16, 16);
    auto px = [&](int x, int y) { return block[size_t(y) * 16 + size_t(x)] & 0xFFFFFFu; };
    dc->SetPen(0x000000);
    dc->MoveTo(0, 0);
    dc->LineTo(10, 3);
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(9, 3), 0u);
    EXPECT_EQ(px(10, 3), 0xFFFFFFu);
    EXPECT_EQ(dc->PenPos(), (TPoint{10, 3}));

    std::fill(block.begin(), block.end(), 0xFFFFFFFFu);
    const TPoint pts[] = {{1, 8}, {5, 8}, {5, 12}};
    dc->Polyline(pts, 3);
    EXPECT_EQ(px(1, 8), 0u);
    EXPECT_EQ(px(5, 8), 0u);  // a corner is drawn by the next segment
    EXPECT_EQ(px(5, 11), 0u);
    EXPECT_EQ(px(5, 12), 0xFFFFFFu);

    std::fill(block.begin(), block.end(), 0xFFFFFFFFu);
    dc->Ellipse(2, 2, 12, 10);
    int inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (px(x, y) != 0xFFFFFFu) {
                ++inked;
                EXPECT_TRUE(x >= 2 && x < 12 && y >= 2 && y < 10) << x << "," << y;
            }
    EXPECT_GT(inked, 16);
}

TEST_F(GdiTest, PaintBoxDrawsIntoItsParentAtItsPlaceAndOnPaintRunsWhenTheSystemAsks) {
    auto* panel = new TPanel(form.get(), "Panel");
    panel->SetBounds(4, 4, 40, 30);
    auto* box = new TPaintBox(panel, "PaintBoxAlpha");
    box->SetBounds(10, 5, 8, 6);
    int paints = 0;
    box->OnPaint = [&](TObject*) { ++paints; };
    test::Pump();
    const int afterShow = paints;
    EXPECT_GE(afterShow, 1);

    // The box's canvas is offset to the box and clipped to it.
    TCanvas* canvas = box->Canvas();
    canvas->SetBrushColor(0x00FF00);
    canvas->FillRect(TRect{-5, -5, 100, 100});
    test::Pump();
    EXPECT_EQ(paints, afterShow);  // the program's own drawing asks for no OnPaint
    std::vector<uint32_t> row(40);
    ASSERT_TRUE(ReadWindowPixels(panel, 0, 7, 40, 1, row.data()));
    for (int x = 0; x < 40; ++x) EXPECT_EQ(row[size_t(x)] == 0xFF00FF00u, x >= 10 && x < 18) << x;

    box->Invalidate();
    test::Pump();
    EXPECT_EQ(paints, afterShow + 1);
}

TEST_F(GdiTest, HiddenImageHoldsAPictureThatCanvasCopiesOut) {
    auto* image = new TImage(form.get(), "ImageLayerColor");
    image->Hide();
    const uint32_t pic[4] = {0x11223344u, 0xFF0000FFu, 0x80FFFFFFu, 0x00000000u};
    image->SetPicture(pic, 2, 2);
    std::vector<uint32_t> copy(4);
    ASSERT_TRUE(ReadWindowPixels(image, 0, 0, 2, 2, copy.data()));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copy[size_t(i)], pic[i] | 0xFF000000u);
}

TEST_F(GdiTest, TextRasterComesOutAsBottomUpOneBitRows) {
    TMonoDibSection dib;
    ASSERT_TRUE(dib.Create(40, 20));
    EXPECT_EQ(dib.Stride(), 8);
    TLogFont log;
    log.faceName = "MS UI Gothic";
    log.height = 16;
    dib.DC()->SelectFont(CreateFontIndirect(log));
    dib.DC()->TextOut(2, 2, "W");
    const std::vector<uint8_t>& rows = dib.Rows();
    ASSERT_EQ(rows.size(), size_t(8 * 20));
    int set = 0, low = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (rows[size_t(19 - y) * 8 + size_t(x >> 3)] & (0x80 >> (x & 7))) {
                ++set;
                if (y < 2 || x < 2) ++low;
            }
    EXPECT_GT(set, 10);
    EXPECT_EQ(low, 0);  // nothing above or left of the text's cell
    EXPECT_FALSE(dib.Create(0, 5));
}

TEST_F(GdiTest, FontNamesOfTheProgramMapToInstalledFamilies) {
    EXPECT_EQ(SubstituteFontFamily("MS UI Gothic"), "IPAPGothic");
    EXPECT_EQ(SubstituteFontFamily("Tahoma"), "DejaVu Sans Condensed");
    EXPECT_EQ(SubstituteFontFamily("MS Gothic"), "IPAGothic");
    EXPECT_EQ(SubstituteFontFamily("No Such Face 123"), "IPAPGothic");
    EXPECT_EQ(SubstituteFontFamily("DejaVu Serif"), "DejaVu Serif");
    // A positive height is the cell height: the line height fits it.
    TLogFont log;
    log.faceName = "MS UI Gothic";
    log.height = 13;
    EXPECT_LE(CreateFontIndirect(log)->Metrics().tmHeight, 13);
    EXPECT_GE(CreateFontIndirect(log)->Metrics().tmHeight, 10);
    std::vector<uint32_t> block(4, 0);
    auto dc = CreateMemoryDC(block.data(), 2, 2, 2);
    dc->SelectFont(CreateFontIndirect(log));
    EXPECT_GT(dc->CharAdvance('W'), dc->CharAdvance('i'));
}

// The box of the pixels a text drew (not white) in a white memory picture.
struct Drawn {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    std::vector<uint32_t> pixels;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Drawn DrawText(const std::string& faceUtf8, const std::string& textUtf8) {
    const int w = 80, h = 60;
    Drawn d;
    d.pixels.assign(size_t(w) * h, 0xFFFFFFFFu);
    auto dc = CreateMemoryDC(d.pixels.data(), w, h, w);
    TLogFont log;
    log.faceName = tavu::Utf8ToSjis(faceUtf8);
    log.height = -40;
    dc->SelectFont(CreateFontIndirect(log));
    dc->SetBkTransparent(true);
    dc->TextOut(10, 10, tavu::Utf8ToSjis(textUtf8));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((d.pixels[size_t(y * w + x)] & 0xFFFFFF) == 0xFFFFFF) continue;
            d.left = std::min(d.left, x), d.right = std::max(d.right, x);
            d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
        }
    }
    return d;
}

TEST_F(GdiTest, VerticalFacesMapToTheVerticalFaceOfTheSubstitute) {
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"@ＭＳ 明朝", "@IPAMincho"},     {"@ＭＳ Ｐ明朝", "@IPAPMincho"},
        {"@ＭＳ ゴシック", "@IPAGothic"}, {"@ＭＳ Ｐゴシック", "@IPAPGothic"},
        {"@MS Mincho", "@IPAMincho"},     {"@IPAGothic", "@IPAGothic"},
        {"@No Such Face", "@IPAPGothic"}, {"@", "@IPAPGothic"},
        {"@@IPAGothic", "@IPAPGothic"},
    };
    for (const auto& c : cases) EXPECT_EQ(SubstituteFontFamily(tavu::Utf8ToSjis(c.face)), c.family) << c.face;

    TLogFont log;
    log.faceName = tavu::Utf8ToSjis("@ＭＳ 明朝");
    EXPECT_TRUE(CreateFontIndirect(log)->Vertical());
    log.faceName = tavu::Utf8ToSjis("ＭＳ 明朝");
    EXPECT_FALSE(CreateFontIndirect(log)->Vertical());

    // Latin letters keep the substitute's own glyphs, sideways in a column: the Mincho's, not a
    // gothic's.
    EXPECT_EQ(DrawText("@ＭＳ 明朝", "R").pixels, DrawText("IPAMincho", "R").pixels);
    EXPECT_NE(DrawText("@ＭＳ 明朝", "R").pixels, DrawText("IPAPGothic", "R").pixels);
    // Wide characters are drawn turned a quarter turn: the flat stroke of "一" stands up.
    const Drawn across = DrawText("IPAMincho", "一"), turned = DrawText("@ＭＳ 明朝", "一");
    EXPECT_GT(across.Width(), 4 * across.Height());
    EXPECT_GT(turned.Height(), 4 * turned.Width());

    // A proportional vertical face advances wide characters by the font's vertical measures, and
    // Latin letters as across.
    std::vector<uint32_t> block(4, 0);
    auto dc = CreateMemoryDC(block.data(), 2, 2, 2);
    log.height = -40;
    log.faceName = "IPAPGothic";
    dc->SelectFont(CreateFontIndirect(log));
    const unsigned smallTsu = 0x82C1;  // "っ"
    const int tsuAcross = dc->CharAdvance(smallTsu), letterAcross = dc->CharAdvance('R');
    log.faceName = "@IPAPGothic";
    dc->SelectFont(CreateFontIndirect(log));
    EXPECT_LT(dc->CharAdvance(smallTsu), tsuAcross);
    EXPECT_EQ(dc->CharAdvance('R'), letterAcross);
    EXPECT_EQ(dc->TextExtent(tavu::Utf8ToSjis("っR")).x, dc->CharAdvance(smallTsu) + letterAcross);
}

TEST_F(GdiTest, JapaneseFamiliesAreFollowedByTheirVerticalFaces) {
    std::vector<std::pair<std::string, int>> reported;
    const TFontEnumProc collect = [&](const TEnumLogFontEx& font, const TTextMetric&, int type) {
        reported.push_back({font.elfFullName, type});
        return 1;
    };
    TLogFont filter;
    filter.charSet = SHIFTJIS_CHARSET;
    EnumFontFamiliesEx(nullptr, filter, collect);
    const auto at = std::find(reported.begin(), reported.end(), std::make_pair(std::string("IPAMincho"), 4));
    ASSERT_NE(at, reported.end());
    ASSERT_NE(at + 1, reported.end());
    EXPECT_EQ(*(at + 1), std::make_pair(std::string("@IPAMincho"), 4));

    // The vertical face alone, by its name.
    reported.clear();
    filter.faceName = "@IPAMincho";
    EnumFontFamiliesEx(nullptr, filter, collect);
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, int>>{{"@IPAMincho", 4}}));
}

}  // namespace
