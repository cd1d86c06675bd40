/*
 * Mirrors a 32-bit or 8-bit image, or a rectangle of one, in place. The public functions only
 * choose the pixel type and the area; two templates clip the rectangle, swap the pixels and report
 * progress. They need one array element per pixel. False means there was no image, no pixels or
 * nothing left after clipping.
 */
#include "image/image_flip.h"

#include <algorithm>
#include <utility>

#include "image/blit_clip.h"
#include "image/rect.h"

namespace tavu {

namespace {

// Rows of 32-bit and 8-bit images are plain arrays, so a mirror swaps pixels in place; a
// rectangle reaching outside the image is clipped first instead of writing beyond it.
template <class TImage>
bool FlipHorizontal(TImage* image, int32_t x, int32_t y, int32_t w, int32_t h, TProgressCallback progress) {
    if (!image || !image->pixels) return false;
    NRECT r(x, y, w, h);
    // The mirror axis is the middle of the clipped rectangle, not of the requested one. With x -2
    // and width 6 on a wide image, columns 0 to 3 remain and column 0 trades places with column 3.
    if (!ClipRectToSize(image->width, image->height, &r)) return false;
    for (int32_t row = r.y; row < r.y + r.height; ++row) {
        auto* p = image->GetPixelPtr(r.x, row);
        // The end pointer is one past the last pixel; with an odd width the middle pixel stays
        // put.
        std::reverse(p, p + r.width);
        // Reported as the share of rows before this one, so four rows give 0, 25, 50 and 75. The
        // 100.0 keeps the division out of integers.
        ReportProgressPercent(progress, 100.0 * (row - r.y) / r.height);
    }
    return true;
}

template <class TImage>
bool FlipVertical(TImage* image, int32_t x, int32_t y, int32_t w, int32_t h, TProgressCallback progress) {
    if (!image || !image->pixels) return false;
    NRECT r(x, y, w, h);
    if (!ClipRectToSize(image->width, image->height, &r)) return false;
    for (int32_t col = r.x; col < r.x + r.width; ++col) {
        // The two rows move towards each other and stop when they meet: five rows swap 0 with 4
        // and 1 with 3, and row 2 stays.
        for (int32_t top = r.y, bottom = r.y + r.height - 1; top < bottom; ++top, --bottom)
            std::swap(*image->GetPixelPtr(col, top), *image->GetPixelPtr(col, bottom));
        ReportProgressPercent(progress, 100.0 * (col - r.x) / r.width);
    }
    return true;
}

}  // namespace

bool FlipImageHorizontal32(CImage32* image, TProgressCallback progress) {
    // The null test has to stand here, because the width and height are read before FlipHorizontal
    // can make its own.
    return image && FlipHorizontal(image, 0, 0, image->width, image->height, progress);
}
bool FlipImageHorizontal32(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h,
                           TProgressCallback progress) {
    // No field of the image is read here, so the null test inside the template is early enough.
    return FlipHorizontal(image, x, y, w, h, progress);
}
bool FlipImageHorizontal8(CImage8* image, TProgressCallback progress) {
    return image && FlipHorizontal(image, 0, 0, image->width, image->height, progress);
}
bool FlipImageHorizontal8(CImage8* image, int32_t x, int32_t y, int32_t w, int32_t h,
                          TProgressCallback progress) {
    return FlipHorizontal(image, x, y, w, h, progress);
}
bool FlipImageVertical32(CImage32* image, TProgressCallback progress) {
    return image && FlipVertical(image, 0, 0, image->width, image->height, progress);
}
bool FlipImageVertical32(CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h,
                         TProgressCallback progress) {
    return FlipVertical(image, x, y, w, h, progress);
}
bool FlipImageVertical8(CImage8* image, TProgressCallback progress) {
    return image && FlipVertical(image, 0, 0, image->width, image->height, progress);
}
bool FlipImageVertical8(CImage8* image, int32_t x, int32_t y, int32_t w, int32_t h,
                        TProgressCallback progress) {
    return FlipVertical(image, x, y, w, h, progress);
}

}  // namespace tavu
