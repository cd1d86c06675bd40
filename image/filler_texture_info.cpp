/*
 * Repeats a texture over the output, reading it from the reduction level nearest to the drawing
 * scale. RebuildPyramid must run after the texture changes; SetScale then picks a level and its
 * 16.16 step, and SampleAt turns output pixels into positions in that level. Samples are bilinear
 * or plain depending on the filtered flag that SetScale leaves behind.
 */
#include "image/filler_texture_info.h"

#include <cmath>

#include "image/safe_math.h"

namespace tavu {

namespace {

// Maps a position to 0..n-1 for n > 0; with n = 4, v = -1 has remainder -1 and becomes 3.
int32_t WrapIndex(int64_t v, int32_t n) {
    const int64_t r = v % n;
    return int32_t(r < 0 ? r + n : r);
}

}  // namespace

int ChooseMipLevel(double scale, double* levelScale, double* rest) {
    if (scale > 0.5) {
        *levelScale = 1.0;
        *rest = scale;
        return 0;
    }
    double s = 0.5;
    for (int i = 1; i <= 7; ++i, s *= 0.5) {
        if (scale > s * 0.5) {
            *levelScale = s;
            *rest = scale / s;
            return i;
        }
    }
    return -1;
}

uint32_t SampleBilinearWrap(const CImage32& image, int64_t x, int64_t y) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return 0;
    const int64_t px = x >> 16, py = y >> 16;
    const uint32_t fx = uint32_t(x >> 8) & 255, fy = uint32_t(y >> 8) & 255;
    const int32_t x0 = WrapIndex(px, image.width), x1 = WrapIndex(px + 1, image.width);
    const int32_t y0 = WrapIndex(py, image.height), y1 = WrapIndex(py + 1, image.height);
    // The last weight is what the other three leave of 255, so truncation cannot make the total
    // drift. On a whole pixel the weights are 255, 0, 0 and 0.
    const uint32_t w00 = (256 - fx) * (255 - fy) >> 8;
    const uint32_t w10 = (fx + 1) * (255 - fy) >> 8;
    const uint32_t w01 = (256 - fx) * fy >> 8;
    const uint32_t w11 = 255 - w00 - w10 - w01;
    const uint32_t p[4] = {image.GetPixel(x0, y0), image.GetPixel(x1, y0), image.GetPixel(x0, y1),
                           image.GetPixel(x1, y1)};
    const uint32_t w[4] = {w00, w10, w01, w11};
    uint32_t sum = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        // Weighting by alpha keeps clear neighbours from tinting the result. The sums stay below
        // 255 * 255 * 255, well within 32 bits.
        const uint32_t k = w[i] * (p[i] >> 24);
        sum += k;
        r += k * ((p[i] >> 16) & 255);
        g += k * ((p[i] >> 8) & 255);
        b += k * (p[i] & 255);
    }
    if (sum == 0) return 0;
    return (sum / 255) << 24 | (r / sum) << 16 | (g / sum) << 8 | (b / sum);
}

void CFillerTextureInfo::SetScale(double scale) {
    double levelScale = 1.0, rest = 1.0;
    const int i = ChooseMipLevel(scale, &levelScale, &rest);
    if (i < 0) {
        level = nullptr;
        levelWidth = levelHeight = 0;
        stepX = stepY = 0;
        filtered = false;
        return;
    }
    level = pyramid.levels[i];
    levelWidth = level->width;
    levelHeight = level->height;
    stepX = stepY = TruncToInt32(65536.0 / rest);
    // A level that fits exactly needs no blending, and magnified textures keep hard pixels.
    filtered = rest != 1.0 && !(scale > 1.0);
}

void CFillerTextureInfo::RebuildPyramid() {
    pyramid.SetLevel0(&texture);
    pyramid.ResizeLevels();
    pyramid.RebuildLevels();
}

uint32_t CFillerTextureInfo::SampleAt(int32_t x, int32_t y, int32_t originX, int32_t originY) const {
    if (!level || !level->pixels || levelWidth <= 0 || levelHeight <= 0) return 0;
    // 64-bit positions: far from the origin the 16.16 products leave the 32-bit range.
    const int64_t X = (int64_t(x) - originX) * stepX;
    const int64_t Y = (int64_t(y) - originY) * stepY;
    if (filtered) return SampleBilinearWrap(*level, X, Y);
    return level->GetPixel(WrapIndex(X >> 16, levelWidth), WrapIndex(Y >> 16, levelHeight));
}

}  // namespace tavu
