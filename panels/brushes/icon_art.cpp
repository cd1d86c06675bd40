/*
 * Draws small pictograms from lines, rectangles, dabs and ellipses at fixed or size-relative
 * coordinates. DrawToolIcon and DrawSnapIcon both clear the image to the paper colour, pick the
 * strokes by index and finish with a grey frame over them. The helpers above them draw shapes that
 * several icons share and rely on the caller having cleared the image. No state is kept between
 * calls, so each picture depends only on its arguments and, for the snap icons, on the size of the
 * image passed in.
 */
#include "panels/brushes/icon_art.h"

#include <cmath>

#include "image/image32.h"
#include "image/round_dab.h"

namespace tavu {

namespace {

constexpr uint32_t kPaper = 0xFFF4F4F4;
constexpr uint32_t kInk = 0xFF202020;
constexpr uint32_t kIconBlue = 0xFF3060C0;
constexpr uint32_t kIconRed = 0xFFC03030;
constexpr uint32_t kGreen = 0xFF30A040;
constexpr uint32_t kIconGrey = 0xFF909090;

void Dab(CImage32* img, double x, double y, double r, uint32_t colour) {
    TDabParam dab;
    dab.color = colour;
    img->DrawRoundDab(x, y, r, &dab);
}

// Approximates the curve with 48 chords of 7.5 degrees each. Dashed drops the chords whose index
// has bit 1 set: 0 and 1 are drawn, 2 and 3 skipped, which gives 12 dashes of 15 degrees.
void Ellipse(CImage32* img, double cx, double cy, double rx, double ry, uint32_t colour, bool dashed) {
    constexpr int kSteps = 48;
    for (int i = 0; i < kSteps; ++i) {
        if (dashed && (i & 2)) continue;
        const double a0 = i * 6.283185307 / kSteps, a1 = (i + 1) * 6.283185307 / kSteps;
        img->DrawLine(cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1),
                      cy + ry * std::sin(a1), colour, 255);
    }
}

// Two pixels on, two off, counted from the left and top ends, so opposite sides carry the same
// pattern. The far sides lie at x + w - 1 and y + h - 1, which keeps the shape within w by h
// pixels.
void DashedRect(CImage32* img, int x, int y, int w, int h, uint32_t colour) {
    for (int i = 0; i < w; ++i)
        if ((i / 2) % 2 == 0) {
            img->SetPixel(x + i, y, colour);
            img->SetPixel(x + i, y + h - 1, colour);
        }
    for (int j = 0; j < h; ++j)
        if ((j / 2) % 2 == 0) {
            img->SetPixel(x, y + j, colour);
            img->SetPixel(x + w - 1, y + j, colour);
        }
}

void Hand(CImage32* img, uint32_t colour) {
    img->FillRect(8, 9, 9, 8, colour);
    // The fingers start at x = 8, 10, 13 and 15; the extra pixel from the third on leaves a gap in
    // the middle. The outer two start at y = 6, the inner two at 4, and all reach down into the
    // palm, which begins at y = 9.
    for (int f = 0; f < 4; ++f) img->FillRect(8 + f * 2 + (f > 1 ? 1 : 0), 4 + (f == 0 || f == 3 ? 2 : 0), 2, 6, colour);
    img->FillRect(5, 10, 3, 3, colour);
}

// The handle is two lines one pixel apart, for thickness. The horizontal bar is drawn in both
// forms, so plus only adds the upright that turns the minus into a plus.
void Magnifier(CImage32* img, bool plus) {
    Ellipse(img, 10, 9, 5, 5, kInk, false);
    img->DrawLine(14, 13, 19, 18, kInk, 255);
    img->DrawLine(15, 13, 20, 18, kInk, 255);
    img->FillRect(8, 9, 5, 1, kInk);
    if (plus) img->FillRect(10, 7, 1, 5, kInk);
}

}  // namespace

void DrawToolIcon(int32_t index, CImage32* img) {
    // Sets the size itself, so the caller may pass an image of any size; DrawSnapIcon instead
    // keeps the size it is given.
    img->Resize(24, 22);
    img->Fill(kPaper);
    switch (index) {
        case 0:  // brush
            img->DrawLine(17, 3, 9, 13, kInk, 255);
            img->DrawLine(18, 4, 10, 14, kInk, 255);
            Dab(img, 8, 15, 3.0, kIconBlue);
            break;
        case 1:  // eraser
            img->FillRect(6, 9, 12, 7, 0xFFE0A0B0);
            img->DrawRectOutline(6, 9, 12, 7, kInk, 255);
            img->FillRect(6, 9, 4, 7, kIconBlue);
            break;
        case 2:  // dot brush
            // Both loops stop at 15, giving a grid of 4 by 4 single pixels.
            for (int y = 6; y < 16; y += 3)
                for (int x = 6; x < 18; x += 3) img->SetPixel(x, y, kInk);
            break;
        case 3:  // stamp
            img->FillRect(10, 4, 4, 7, kInk);
            img->FillRect(6, 11, 12, 3, kInk);
            img->FillRect(5, 16, 14, 2, kIconRed);
            break;
        case 4:
            img->FillRect(5, 5, 14, 12, kIconBlue);
            break;  // filled rectangle
        case 5:
            // Fills the shape with 14 nested outlines half a pixel apart. The step of 0.5 is exact
            // in binary, so the last radius is exactly 7.
            for (double r = 0.5; r <= 7; r += 0.5) Ellipse(img, 12, 11, r, r * 0.8, kIconBlue, false);
            break;
        case 6:  // filled polygon
            // A triangle built row by row: y = 4 is one pixel at x = 12, and y = 17 is 14 pixels
            // from x = 6 to 19.
            for (int y = 4; y < 18; ++y) img->FillRect(12 - (y - 4) / 2, y, (y - 4) + 1, 1, kIconBlue);
            break;
        case 7: img->DrawLine(4, 17, 20, 4, kInk, 255); img->DrawLine(5, 17, 20, 5, kInk, 255); break;  // line
        case 8:  // frame
            img->DrawLine(5, 16, 9, 5, kInk, 255);
            img->DrawLine(9, 5, 19, 8, kInk, 255);
            img->DrawLine(19, 8, 14, 17, kInk, 255);
            img->DrawLine(14, 17, 5, 16, kInk, 255);
            break;
        case 9:  // rectangular frame
            img->DrawRectOutline(4, 4, 16, 14, kInk, 255);
            img->DrawRectOutline(5, 5, 14, 12, kInk, 255);
            break;
        case 10:  // text
            img->FillRect(6, 4, 12, 2, kInk);
            img->FillRect(11, 4, 2, 14, kInk);
            break;
        case 11:  // object path
            img->DrawLine(4, 16, 12, 6, kInk, 255);
            img->DrawLine(12, 6, 20, 14, kInk, 255);
            img->FillRect(3, 15, 3, 3, kIconRed);
            img->FillRect(11, 5, 3, 3, kIconRed);
            img->FillRect(19, 13, 3, 3, kIconRed);
            break;
        case 12:  // bucket
            img->DrawRectOutline(6, 7, 10, 10, kInk, 255);
            img->FillRect(7, 12, 8, 4, kIconBlue);
            Dab(img, 18, 15, 2.0, kIconBlue);
            break;
        case 13:  // gradient
            // The grey falls by 15 a column, from 255 at x = 4 to 30 at x = 19, so it stays above
            // zero. Multiplying by 0x010101 copies the value into all three channels.
            for (int x = 4; x < 20; ++x) img->FillRect(x, 5, 1, 12, 0xFF000000u | uint32_t(255 - (x - 4) * 15) * 0x010101u);
            img->DrawRectOutline(4, 5, 16, 12, kInk, 255);
            break;
        case 14:  // move
        case 15:  // rotate
            img->FillRect(11, 3, 2, 16, kInk);
            img->FillRect(4, 10, 16, 2, kInk);
            // Both icons share the cross; the red ring alone tells 15 from 14.
            if (index == 15) Ellipse(img, 12, 11, 7, 7, kIconRed, false);
            break;
        case 16: DashedRect(img, 4, 4, 16, 14, kInk); break;
        case 17: Ellipse(img, 12, 11, 8, 6, kInk, true); break;
        case 18:
            // Joins each corner to the next, with j wrapping from 2 back to 0. Only the middle
            // side, from (12, 4) to (19, 17), is dark.
            for (int i = 0; i < 3; ++i) {
                const int x0[3] = {5, 12, 19}, y0[3] = {17, 4, 17};
                const int j = (i + 1) % 3;
                img->DrawLine(x0[i], y0[i], x0[j], y0[j], (i & 1) ? kInk : kIconGrey, 255);
            }
            break;
        case 19:  // lasso
            Ellipse(img, 12, 9, 7, 5, kInk, true);
            img->DrawLine(8, 13, 7, 19, kInk, 255);
            break;
        case 20:  // magic wand
            img->DrawLine(5, 18, 15, 8, kInk, 255);
            img->DrawLine(6, 18, 16, 8, kInk, 255);
            Dab(img, 17, 6, 2.5, 0xFFE0B000);
            break;
        case 21:  // colour range
            img->FillRect(4, 5, 5, 12, kIconRed);
            img->FillRect(9, 5, 5, 12, kGreen);
            img->FillRect(14, 5, 5, 12, kIconBlue);
            // Covers x = 8 to 14, just around the middle bar at 9 to 13, which marks that colour
            // as the chosen one.
            DashedRect(img, 8, 4, 7, 14, kInk);
            break;
        case 22:  // selection pen
        case 23:  // selection eraser
            DashedRect(img, 4, 4, 16, 14, kIconGrey);
            Dab(img, 12, 11, 4.0, index == 22 ? kIconRed : 0xFFFFFFFF);
            // The white dab hardly shows on the pale paper, so it gets a dark outline.
            if (index == 23) Ellipse(img, 12, 11, 4, 4, kInk, false);
            break;
        case 24:  // eyedropper
            img->DrawLine(6, 17, 15, 8, kInk, 255);
            img->DrawLine(7, 17, 16, 8, kInk, 255);
            Dab(img, 17, 6, 3.0, kInk);
            break;
        case 25:  // ruler
            img->FillRect(3, 8, 18, 6, 0xFFE8D080);
            img->DrawRectOutline(3, 8, 18, 6, kInk, 255);
            for (int x = 5; x < 20; x += 3) img->FillRect(x, 8, 1, 3, kInk);
            break;
        case 26: Hand(img, kInk); break;
        case 27:
            Hand(img, kInk);
            Ellipse(img, 12, 11, 9, 9, kIconRed, true);
            break;
        case 28: Magnifier(img, true); break;
        case 29: Magnifier(img, false); break;
        // Leaves plain paper, which with the frame below makes the blank picture.
        default: break;
    }
    img->DrawRectOutline(0, 0, 24, 22, 0xFFC0C0C0, 255);
}

void DrawSnapIcon(int32_t kind, int32_t k, CImage32* img) {
    img->Fill(kPaper);
    const int w = img->width, h = img->height;
    // Picture 0 of kinds 0 and 1 is a red cross. Kind 2 has no cross, and its picture 0 is the
    // solid ring further down.
    if (k == 0 && kind != 2) {
        img->DrawLine(3, 3, w - 4, h - 4, kIconRed, 255);
        img->DrawLine(w - 4, 3, 3, h - 4, kIconRed, 255);
    } else if (kind == 0) {
        switch (k) {
            case 1: for (int i = 0; i < 3; ++i) img->DrawLine(3, 5 + i * 4, w - 4, 2 + i * 4, kInk, 255); break;
            case 2: img->FillRect(w / 2, 3, 1, h - 6, kInk); img->FillRect(3, h / 2, w - 6, 1, kInk); break;
            case 3: img->DrawLine(3, h - 4, w / 2, 3, kInk, 255); img->DrawLine(w - 4, h - 4, w / 2, 3, kInk, 255); break;
            case 4: for (int i = 0; i < 8; ++i) img->DrawLine(w / 2, h / 2, (i & 1) ? 2 : w - 3, (i & 2) ? 2 : h - 3, kInk, 255); break;
            case 5: Ellipse(img, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3, kInk, false); break;
            // Centred on the bottom edge, so only the upper half of the ellipse lies inside the
            // picture, with its top at y = 4.
            default: Ellipse(img, w / 2.0, h, w / 2.0 - 2, h - 4, kInk, false); break;
        }
    } else if (kind == 1) {
        for (int x = 3; x < w - 2; x += (k == 1 ? 4 : 3))
            img->FillRect(x, 3, 1, k == 3 ? 3 : h - 6, kIconGrey);
        if (k == 1)
            for (int y = 3; y < h - 2; y += 4) img->FillRect(3, y, w - 6, 1, kIconGrey);
    } else {
        // The ring is solid for picture 0 and dashed for the rest; 2 adds an upright line through
        // it and 3 a level one.
        Ellipse(img, w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 4, kIconBlue, k != 0);
        if (k == 2) img->FillRect(w / 2, 2, 1, h - 4, kInk);
        if (k == 3) img->FillRect(2, h / 2, w - 4, 1, kInk);
    }
    img->DrawRectOutline(0, 0, w, h, 0xFFC0C0C0, 255);
}

}  // namespace tavu
