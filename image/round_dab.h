// Round dabs: the parameter records of a dab and its soft falloff. A dab is a disc of radius r
// centred at (x, y) in pixel coordinates (pixel (px, py) covers [px, px + 1) x [py, py + 1)),
// with edges judged at 1/32 pixel and supersampled on the rim (image/round_dab_coverage.h),
// optionally with a Gaussian falloff, a dither against the noise image and a texture. Every brush
// that stamps discs, the brush previews and cursors and several list views draw through it:
// CImage32::DrawRoundDab into plain pictures here, the brush engine's stampers into tile grids.
#pragma once

#include <cstdint>
#include <vector>

#include "image/param3.h"

namespace tavu {

class CImage32;
class CImage8;
class CImage1;

// Everything of a dab but its colour; callers build one per dab from the defaults.
struct TDabOptions {
    // Strength of the dab, 0 to 255.
    uint8_t opacity = 255;
    // 8-bit stamps only: keep the larger of the old level and the dab's alpha.
    uint8_t maxMode = 0;
    // 1: rim pixels get their partial coverage; 0: coverage below 128 skips the pixel, the rest
    // counts as full.
    uint8_t antiAlias = 1;
    // Supersampling grid of rim pixels.
    TParam3 grid;
    // 32-bit targets: 1 paints onto transparent pixels too (source-over, alpha included); 0 keeps
    // each pixel's alpha and blends the colour only.
    uint8_t composite = 1;
    // 8-bit stamps only: combine levels as alpha values combine instead of blending toward the level.
    uint8_t alphaOver = 0;
    // 1: each pixel's alpha comes from the soft falloff table.
    uint8_t soft = 0;
    // Exponent of the soft falloff, taken within [1, 100].
    double hardness = 1.0;
    // 1: a pixel is drawn at full alpha where the noise byte under it is at most its alpha, and
    // skipped elsewhere.
    uint8_t dither = 0;
    // Tile stamps only: textures sampled with wrap-around at the target pixel (not owned).
    CImage32* texture32 = nullptr;
    CImage8* texture8 = nullptr;
    CImage1* texture1 = nullptr;
};

// A dab in a colour 0xAARRGGBB, for 32-bit targets.
struct TDabParam : TDabOptions {
    uint32_t color = 0;
};

// A dab of an ink level (0 to 255 on 8-bit targets, 0 or 1 on 1-bit targets).
struct TDabParam8 : TDabOptions {
    uint8_t value = 0;
};

// The falloff of a soft dab: entry i is the alpha at a distance of i / 4 pixel from the centre
// pixel, a Gaussian of sigma 10/33 over t = i / trunc(4r) raised to the hardness (taken within
// [1, 100]), scaled by the opacity. The table has trunc((r + 5) * 4) entries, 5 pixels beyond the
// radius, all 0 out there; *table is replaced.
void BuildSoftDabTable(double r, int32_t opacity, double hardness, std::vector<int32_t>* table);

}  // namespace tavu
