/*
 * Draws the dialog's previews into a picture the caller has already sized; one without pixels is
 * left alone. The size preview paints backdrop, page and grid in that order, so that the later
 * cover the earlier. A transparent background is shown by the same checkerboard in the swatch and
 * on the page.
 */
#include "settings/new_image_preview.h"

#include <algorithm>
#include <cmath>

#include "image/safe_math.h"
#include "image/size_fit.h"

namespace tavu {

namespace {

constexpr uint32_t kChequerLight = 0xFFFFFFFFu;
constexpr uint32_t kChequerDark = 0xFFE0E0E0u;
constexpr double kInchPerCm = 0.39370078740157477;
// More lines than a preview can show apart; a huge page at a tiny resolution stops here.
constexpr int64_t kMaxGridLines = 4096;

// The checkerboard over a rectangle, its squares counted from the picture's corner.
void FillChequer(CImage32* picture, int32_t x0, int32_t y0, int32_t w, int32_t h) {
    // The pixels are written directly below, so the rectangle is clipped to the picture here.
    const int32_t x1 = std::min(picture->width, x0 + w), y1 = std::min(picture->height, y0 + h);
    for (int32_t y = std::max(0, y0); y < y1; ++y) {
        uint32_t* row = picture->pixels + int64_t(y) * picture->width;
        // Pixel (5, 2) gives 1 + 0, which is odd and so dark; (5, 6) gives 1 + 1 and is light.
        for (int32_t x = std::max(0, x0); x < x1; ++x) row[x] = ((x >> 2) + (y >> 2)) & 1 ? kChequerDark : kChequerLight;
    }
}

}  // namespace

void DrawColorSwatch(CImage32* picture, bool coloured, uint32_t colour) {
    if (!picture->pixels) return;
    if (coloured) picture->Fill(colour);
    else FillChequer(picture, 0, 0, picture->width, picture->height);
    picture->DrawRectOutline(0, 0, picture->width, picture->height, 0xFF000000u, 128);
}

void DrawSizePreview(CImage32* picture, double widthPixels, double heightPixels, int32_t dpi, bool coloured,
                     uint32_t colour) {
    if (!picture->pixels) return;
    picture->Fill(kPreviewBackdrop);
    const int32_t w = TruncToInt32(widthPixels), h = TruncToInt32(heightPixels);
    NRECT fit;
    FitSizeKeepAspect(picture->width, picture->height, w, h, &fit);
    const int32_t x0 = picture->width / 2 - fit.width / 2;
    const int32_t y0 = picture->height / 2 - fit.height / 2;
    if (coloured) picture->FillRect(x0, y0, fit.width, fit.height, colour);
    else FillChequer(picture, x0, y0, fit.width, fit.height);
    if (dpi < 1) return;
    // Picture pixels per page pixel; a page width truncated to 0 takes 1 so that nothing is
    // divided by zero.
    const double scale = w != 0 ? double(fit.width) / w : 1.0;
    const double step = dpi * kInchPerCm * scale;
    const int64_t nx = std::min<int64_t>(int64_t(w * 2.54 / dpi), kMaxGridLines);
    const int64_t ny = std::min<int64_t>(int64_t(h * 2.54 / dpi), kMaxGridLines);
    for (int64_t i = 0; i <= nx; ++i) {
        // Multiplied from the index rather than summed, so rounding errors do not build up across
        // the page.
        const double x = std::trunc(step * double(i) + x0);
        picture->DrawLine(x, y0, x, y0 + fit.height, 0xFF0000FFu, 64);
    }
    for (int64_t i = 0; i <= ny; ++i) {
        const double y = std::trunc(step * double(i) + y0);
        picture->DrawLine(x0, y, x0 + fit.width, y, 0xFF0000FFu, 64);
    }
}

void DrawTemplatePreview(CImage32* picture, const CImage32* thumbnail) {
    if (!picture->pixels) return;
    picture->Fill(kPreviewBackdrop);
    if (!thumbnail || !thumbnail->pixels) return;
    picture->CopyFrom(picture->width / 2 - thumbnail->width / 2, picture->height / 2 - thumbnail->height / 2,
                      *thumbnail);
}

}  // namespace tavu
