// The two text renderers: the lines are measured, laid out one under the other and drawn on a
// surface; what was drawn becomes coverage, which the 32-bit renderer paints with the edge and
// text colours and the 1-bit renderer keeps as bits; vertical writing turns the result a quarter
// turn clockwise, and the 32-bit raster is then turned by its rotation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/blt_info.h"
#include "image/coverage_dilate.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/row_kernel32.h"
#include "image/size_fit.h"
#include "support/text_render.h"
#include "vector/gdi_text_surface.h"
#include "vector/text_balloon.h"

namespace tavu {

namespace {

constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kWhite = 0xffffffffu;
// Paints a colour through coverage onto a destination that may be transparent.
constexpr int8_t kMaskPaintMode = 25;

bool RasterSizeAllowed(int64_t w, int64_t h) {
    return w >= 1 && h >= 1 && w <= CTextBalloon::kMaxRasterSide && h <= CTextBalloon::kMaxRasterSide &&
           w * h <= CTextBalloon::kMaxRasterPixels;
}

// The lines laid out one under the other with an edge of e pixels around them: how they are drawn,
// each line's box, and the size of the surface that takes them.
struct TLinesLayout {
    CTextRender render;
    std::vector<NRECT> boxes;
    int64_t textW = 0, textH = 0;
    int64_t surfaceW = 0, surfaceH = 0;
    int32_t lead = 0;
};

// Measures the lines on the surface, black on white when anti-aliased, else white on black. False
// when the text is refused.
bool LayOutLines(const CTextBalloon& t, int dpi, bool antialias, int32_t e, CTextSurface& surface,
                 TLinesLayout* layout) {
    if (t.lines.size() > CTextBalloon::kMaxLines) return false;
    if (!std::isfinite(t.cs) || !std::isfinite(t.cm) || !std::isfinite(t.lm) || !(t.cs > 0)) return false;
    const double sizeInPixels = t.GetPixelSize(t.cs, dpi);
    if (!(sizeInPixels > 0)) return false;
    // A size that exists but is below a pixel is drawn one pixel high rather than in the surface's
    // own font height.
    const int32_t size = std::max<int32_t>(1, int32_t(sizeInPixels));
    const int32_t gap = int32_t(t.GetPixelSize(t.cm, dpi));
    const int32_t lead = int32_t(t.GetPixelSize(t.lm, dpi));
    layout->lead = lead;

    CTextRender& render = layout->render;
    render.SetFace(t.font, t.charSet);
    render.SetBold(t.bold);
    render.SetItalic(t.italic);
    render.SetStrikeOut(t.strike);
    render.SetUnderline(t.under);
    render.SetAntialias(antialias);
    if (antialias) {
        render.SetColors(kBlack, kWhite);
    } else {
        render.SetColors(kWhite, kBlack);
    }
    render.SetHeight(size);
    render.SetLetterSpacing(gap);

    platform::TDeviceContext* measure = surface.MeasureContext();
    if (!measure) return false;
    // The text box is the union of the line boxes, each moved down by the height of the lines
    // above it and made taller by the line spacing. 64 bits: the metrics are the surface's.
    std::vector<NRECT>& boxes = layout->boxes;
    boxes.assign(t.lines.size(), NRECT());
    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0, run = 0;
    for (size_t i = 0; i < t.lines.size(); ++i) {
        NRECT& box = boxes[i];
        render.DrawText(measure, t.lines[i], 0, 0, box, false);
        const int64_t x0 = box.x, y0 = int64_t(box.y) + run;
        const int64_t x1 = x0 + box.width, y1 = y0 + box.height + lead;
        if (!any) {
            left = x0, top = y0, right = x1, bottom = y1;
            any = true;
        } else {
            left = std::min(left, x0), top = std::min(top, y0);
            right = std::max(right, x1), bottom = std::max(bottom, y1);
        }
        run += int64_t(box.height) + lead;
    }
    int64_t textW = right - left, textH = bottom - top;
    // Italic glyphs lean out past their advance.
    if (t.italic) textW += size / 2;
    // Overlapping lines never make the picture smaller than the lines themselves.
    if (lead < 0) textH += int64_t(t.lines.size()) * -int64_t(lead);
    layout->textW = textW;
    layout->textH = textH;
    layout->surfaceW = std::max<int64_t>(1, textW + 2 * int64_t(e));
    layout->surfaceH = std::max<int64_t>(1, textH + 2 * int64_t(e));
    return RasterSizeAllowed(layout->surfaceW, layout->surfaceH);
}

// Lays the lines out and draws them on the surface; coverage receives what was drawn. False when
// the text is refused or the surface cannot be made.
bool DrawLines(const CTextBalloon& t, int dpi, bool antialias, int32_t e, CTextSurface& surface,
               CImage8* coverage) {
    TLinesLayout layout;
    if (!LayOutLines(t, dpi, antialias, e, surface, &layout)) return false;
    const int64_t surfaceW = layout.surfaceW, surfaceH = layout.surfaceH, textW = layout.textW;
    if (!CTextRasterBudget::Take(surfaceW * surfaceH)) return false;
    const std::vector<NRECT>& boxes = layout.boxes;
    const int32_t lead = layout.lead;
    CTextRender& render = layout.render;
    platform::TDeviceContext* dc = surface.Begin(int32_t(surfaceW), int32_t(surfaceH), antialias);
    if (!dc) return false;
    int64_t y = e;
    for (size_t i = 0; i < t.lines.size(); ++i) {
        int64_t x = e;
        if (t.align == 1) x += textW / 2 - boxes[i].width / 2;
        if (t.align == 2) x += textW - boxes[i].width;
        NRECT drawn;
        render.DrawText(dc, t.lines[i], int32_t(x), int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)),
                        drawn, true);
        y += int64_t(drawn.height) + lead;
    }
    return surface.ReadCoverage(*coverage);
}

// Paints the colour through the coverage onto out, which is sized like it.
void PaintThrough(const CImage8& coverage, uint32_t colour, CImage32* out) {
    TBltInfo32 info;
    info.mode = kMaskPaintMode;
    info.color = colour;
    for (int32_t y = 0; y < out->height; ++y) {
        BltSpan8To32(info, coverage.pixels + coverage.RowOffset(y), 0, out->pixels + int64_t(y) * out->width,
                     0, out->width);
    }
}

// The coloured raster from the coverage: with anti-aliasing and no edge, the text colour at the
// coverage's alpha; otherwise the edge colour through the coverage grown by the edge width and
// then the text colour through the coverage, on transparent pixels.
bool ComposeRaster(const CImage8& coverage, bool antialias, int32_t e, uint32_t textColor, uint32_t edgeColor,
                   CImage32* out) {
    if (!out->Resize(coverage.width, coverage.height) || !out->pixels) return false;
    if (antialias && e == 0) {
        const uint32_t rgb = textColor & 0x00ffffffu;
        for (int32_t y = 0; y < out->height; ++y) {
            const uint8_t* c = coverage.pixels + coverage.RowOffset(y);
            uint32_t* d = out->pixels + int64_t(y) * out->width;
            for (int32_t x = 0; x < out->width; ++x) d[x] = rgb | uint32_t(c[x]) << 24;
        }
        return true;
    }
    out->Fill(0);
    CImage8 edgeMask;
    if (!DilateCoverage(coverage, e, &edgeMask)) return false;
    PaintThrough(edgeMask, edgeColor, out);
    PaintThrough(coverage, textColor, out);
    return true;
}

// The picture turned by the angle about its centre into a new image just large enough for it.
bool TurnRaster(const CImage32& picture, double angle, bool bilinear, CImage32* out) {
    double bw = 0, bh = 0;
    GetRotatedExtent(NRECT(0, 0, picture.width, picture.height), angle, &bw, &bh);
    if (!std::isfinite(bw) || !std::isfinite(bh)) return false;
    const double w = std::ceil(bw), h = std::ceil(bh);
    if (w > double(CTextBalloon::kMaxRasterSide) || h > double(CTextBalloon::kMaxRasterSide)) return false;
    if (!RasterSizeAllowed(int64_t(w), int64_t(h)) || !CTextRasterBudget::Take(int64_t(w) * int64_t(h))) return false;
    if (!out->Resize(int32_t(w), int32_t(h)) || !out->pixels) return false;
    out->Fill(0);
    if (!bilinear) {
        out->DrawRotated(picture, -angle, 1.0, 0, nullptr, int32_t(picture.width * 0.5),
                         int32_t(picture.height * 0.5));
        return true;
    }
    // The text picture is transparent around its glyphs, so its samples are weighted by alpha as
    // well as by position: glyph edges fade out instead of keeping the alpha of the transparent
    // destination. The middle of the picture lands on the middle of out.
    const double a = -angle, c = std::cos(a), s = std::sin(a);
    // TransformFrom traces each pixel from out's middle in whole pixels (width / 2) and samples
    // half a pixel on; from pixel centres, the offsets to the true middles are these.
    const double ox = out->width / 2 + 0.5 - out->width * 0.5, oy = out->height / 2 + 0.5 - out->height * 0.5;
    const double centreX = picture.width * 0.5 - 1 + (ox * c - oy * s);
    const double centreY = picture.height * 0.5 - 1 + (ox * s + oy * c);
    out->TransformFrom(picture, a, 1.0, 1, nullptr, centreX, centreY);
    return true;
}

}  // namespace

bool CTextBalloon::Render32(CImage32& out, int dpi, bool antialias) const {
    CGdiTextSurface surface;
    return Render32(out, dpi, antialias, surface);
}

bool CTextBalloon::Render1(CImage1& out, int dpi) const {
    CGdiTextSurface surface;
    return Render1(out, dpi, surface);
}

bool CTextBalloon::Render32(CImage32& out, int dpi, bool antialias, CTextSurface& surface) const {
    if (!std::isfinite(rotRad)) return false;
    const int32_t e = std::max<int32_t>(0, edgePixel);
    CImage8 coverage;
    if (!DrawLines(*this, dpi, antialias, e, surface, &coverage)) return false;
    CImage32 picture;
    if (!ComposeRaster(coverage, antialias, e, textColor, edgeColor, &picture)) return false;
    if (column && !picture.Rotate90CW(nullptr)) return false;
    if (rotRad != 0) {
        CImage32 turned;
        if (!TurnRaster(picture, rotRad, antialias, &turned)) return false;
        return out.Copy(turned);
    }
    return out.Copy(picture);
}

bool CTextBalloon::MeasureRaster(int dpi, bool colour, bool antialias, int64_t* width, int64_t* height,
                                 int64_t* bytes) const {
    if (colour && !std::isfinite(rotRad)) return false;
    const int32_t e = colour ? std::max<int32_t>(0, edgePixel) : 0;
    const bool smooth = colour && antialias;
    CGdiTextSurface surface;
    TLinesLayout layout;
    if (!LayOutLines(*this, dpi, smooth, e, surface, &layout)) return false;
    const int64_t sw = layout.surfaceW, sh = layout.surfaceH, n = sw * sh;
    // A 1-bit picture of w x h: rows of whole 32-bit words.
    const auto bits = [](int64_t w, int64_t h) { return (w + 31) / 32 * 4 * h; };
    int64_t w = column ? sh : sw, h = column ? sw : sh;
    // The surface the lines are drawn on and the coverage read from it stay to the end. A 1-bit
    // surface is drawn by the toolkit in a 32-bit picture, whose packed rows it keeps once read,
    // and the bits read back are copied once more on their way to the coverage.
    int64_t sum = (smooth ? 4 * n : 4 * n + 2 * bits(sw, sh)) + n;
    if (!colour) {
        // The bits, their copy while they are turned for vertical writing, and the copy answered.
        sum += (column ? 3 : 2) * bits(w, h);
    } else {
        // The picture, the grown coverage of an edge, the copy a vertical turn makes, the picture
        // turned by the rotation, and the copy answered.
        sum += 4 * n;
        if (!antialias || e > 0) sum += n;
        if (column) sum += 4 * n;
        if (rotRad != 0) {
            double bw = 0, bh = 0;
            GetRotatedExtent(NRECT(0, 0, int32_t(w), int32_t(h)), rotRad, &bw, &bh);
            if (!std::isfinite(bw) || !std::isfinite(bh)) return false;
            w = int64_t(std::ceil(bw));
            h = int64_t(std::ceil(bh));
            if (!RasterSizeAllowed(w, h)) return false;
            sum += 4 * w * h;
        }
        sum += 4 * w * h;
    }
    *width = w;
    *height = h;
    *bytes = sum;
    return true;
}

bool CTextBalloon::Render1(CImage1& out, int dpi, CTextSurface& surface) const {
    CImage8 coverage;
    if (!DrawLines(*this, dpi, false, 0, surface, &coverage)) return false;
    CImage1 bits;
    if (!bits.Resize(coverage.width, coverage.height) || !bits.pixels) return false;
    bits.Fill(0);
    for (int32_t y = 0; y < coverage.height; ++y) {
        const uint8_t* c = coverage.pixels + coverage.RowOffset(y);
        for (int32_t x = 0; x < coverage.width; ++x) {
            if (c[x] >= 128) bits.SetPixelFast(x, y, 1);
        }
    }
    if (column && !bits.RotateRight(nullptr)) return false;
    return out.Copy(bits);
}

}  // namespace tavu
