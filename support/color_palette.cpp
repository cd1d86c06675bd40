/*
 * Runs a colour picker made of a hue strip and a square that fades from white to the chosen hue
 * across and to black downwards. The state is hueRow plus the marker position; mouse input and
 * SetColor change it, then Render redraws. square and strip stay free of markers, which are drawn
 * only on the display copies, so colours can be read back from them. Setup must come first, as it
 * sizes the images.
 */
#include "support/color_palette.h"

#include <algorithm>

#include "image/blend_pixel.h"
#include "image/blt_info.h"
#include "image/color_model.h"
#include "image/pixel_value.h"
#include "image/plot_pixel.h"

namespace tavu {

namespace {
constexpr uint32_t kKeyBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
}  // namespace

CColorPalette::CColorPalette() = default;
CColorPalette::~CColorPalette() = default;

void CColorPalette::Setup(int32_t squareSize, int32_t stripW, const NRECT& squareRectangle,
                          const NRECT& stripRectangle) {
    size = std::max(1, squareSize);
    stripWidth = std::max(1, stripW);
    squareRect = squareRectangle;
    stripRect = stripRectangle;
    square.Resize(size, size);
    squareDisplay.Resize(size, size);
    strip.Resize(stripWidth, size);
    stripDisplay.Resize(stripWidth, size);
    marker.Resize(8, 8);
    // The order matters: ResetMarker renders, which needs the marker image and takes the hue from
    // the finished strip.
    BuildDefaultMarker();
    BuildDefaultStrip();
    ResetMarker();
}

void CColorPalette::BuildDefaultMarker() {
    // The blue left inside the two outlines is the same constant that Render passes as keyColor,
    // so both must change together.
    marker.Fill(kKeyBlue);
    marker.DrawRectOutline(0, 0, 8, 8, kWhite, 255);
    marker.DrawRectOutline(1, 1, 6, 6, kBlack, 255);
}

void CColorPalette::BuildDefaultStrip() {
    for (int32_t j = 0; j < size; ++j) {
        // Hue falls from top to bottom: with size 256, row 64 is 270 degrees and row 128 is 180.
        // Row 0 comes out as 360 and is turned into 0, the same red.
        double h = 360.0 - double(j) / size * 360.0;
        if (h >= 360.0) h = 0.0;
        uint32_t colour = kBlack;
        HsvToRgb(h, 1.0, 1.0, &colour);
        colour |= 0xFF000000u;
        for (int32_t x = 0; x < strip.width; ++x) strip.SetPixel(x, j, colour);
    }
    stripDisplay.Copy(strip);
}

void CColorPalette::ResetMarker() {
    hueRow = 0;
    markerX = 0;
    // The bottom row is black, so the picker starts with black selected and red as its hue.
    markerY = size - 1;
    Render(true);
}

void CColorPalette::BuildSquare(uint32_t hueColor, CImage32* target) {
    const int32_t w = target->width;
    const int32_t n = target->height;
    if (w <= 0 || n <= 0) return;
    target->Fill(kWhite);
    // The weight stays below 255: with n = 256, row 128 gets 127 and the last row 254. That is why
    // the bottom row is set to pure black separately.
    for (int32_t r = 1; r < n; ++r) PlotPixelLerp32(target, 0, r, kBlack, uint8_t(r * 255 / n));
    for (int32_t r = 0; r < n; ++r) {
        target->SetPixel(w - 1, r, hueColor);
        if (r >= 1) PlotPixelLerp32(target, w - 1, r, kBlack, uint8_t(r * 255 / n));
    }
    for (int32_t x = 0; x < w; ++x) target->SetPixel(x, n - 1, kBlack);
    // This matters for a target one pixel wide or high, where the hue column or the black row has
    // just covered the white corner.
    target->SetPixel(0, 0, kWhite);
    for (int32_t r = 0; r < n; ++r) {
        // Each row is blended between its two finished end pixels, so both edge columns must be
        // complete before this loop.
        const uint32_t left = target->GetPixel(0, r);
        const uint32_t right = target->GetPixel(w - 1, r);
        for (int32_t x = 1; x <= w - 2; ++x) {
            uint32_t p = left;
            LerpPixelRgb(p, right, uint8_t(x * 255 / w));
            target->SetPixelFast(x, r, p);
        }
    }
}

void CColorPalette::Render(bool rebuild) {
    if (rebuild || draggingHue) BuildSquare(strip.GetPixel(0, hueRow), &square);
    squareDisplay.Copy(square);
    squareDisplay.DrawRectOutline(markerX - 4, markerY - 4, 8, 8, kBlack, 255);
    squareDisplay.DrawRectOutline(markerX - 3, markerY - 3, 6, 6, kWhite, 255);
    stripDisplay.Copy(strip);
    TBltInfo32 keyed;
    keyed.mode = 5;
    keyed.keyColor = kKeyBlue;
    stripDisplay.BltImage(keyed, 2, hueRow - 3, marker);
}

void CColorPalette::MouseDown(int32_t x, int32_t y) {
    if (squareRect.Contains(x, y)) draggingSquare = true;
    if (stripRect.Contains(x, y)) draggingHue = true;
    MouseMove(x, y);
}

void CColorPalette::MouseMove(int32_t x, int32_t y) {
    // Clamping lets a drag go on outside the square and stick to its edge. The hue row uses the
    // same cy, so the strip's rectangle has to start at the square's y.
    const int32_t cx = std::clamp(x - squareRect.x, 0, size - 1);
    const int32_t cy = std::clamp(y - squareRect.y, 0, size - 1);
    if (draggingSquare) {
        markerX = cx;
        markerY = cy;
        Render(false);
    }
    if (draggingHue) {
        hueRow = cy;
        Render(true);
    }
}

void CColorPalette::MouseUp() {
    draggingSquare = false;
    draggingHue = false;
}

uint32_t CColorPalette::GetColor() const {
    // Read from square, not squareDisplay, where the marker's outlines could cover the colour.
    return square.GetPixel(markerX, markerY) | 0xFF000000u;
}

void CColorPalette::SetColor(uint32_t colour) {
    double h = -1.0, s = 0.0, v = 0.0;
    RgbToHsv(colour, &h, &s, &v);
    // Inverts the strip's formula: at size 256, hue 120 gives 255 - 85 = 170, and strip row 170
    // has a hue of about 120.9. Rounding can miss the best row, so two neighbours on each side are
    // tried as well.
    const int32_t base = size - 1 - int32_t(h / 360.0 * size);
    uint32_t best = 0xFFFFFFFFu;
    int32_t bestRow = 0, bestX = 0, bestY = 0;
    CImage32 candidate(size, size);
    for (int32_t i = -2; i <= 2; ++i) {
        int32_t r = base + i;
        // Hue is a circle, so rows wrap: hue 0 gives base 255, and the search reaches rows 0 and
        // 1, where the exact red lies. The clamp below covers sizes too small for a single wrap.
        if (r < 0) r += size;
        if (r >= size) r -= size;
        r = std::clamp(r, 0, size - 1);
        BuildSquare(strip.GetPixel(std::min(1, strip.width - 1), r), &candidate);
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                const uint32_t d = ColorDistanceSq(candidate.GetPixel(x, y), colour);
                // The strict comparison keeps the first of equal matches: white sits at (0, 0) in
                // each square, so the first row tried wins.
                if (d < best) {
                    best = d;
                    bestRow = r;
                    bestX = x;
                    bestY = y;
                }
            }
        }
    }
    hueRow = bestRow;
    markerX = bestX;
    markerY = bestY;
    Render(true);
}

}  // namespace tavu
