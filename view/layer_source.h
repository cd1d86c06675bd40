// One drawable level of a layer (or of floating pixels, a preview copy or an overlay image): a
// tile grid of 32, 8 or 1 bits, and the blits that put it, whole, as a rectangle or scaled, onto
// a 32-bit picture through a blit record. 8-bit and 1-bit sources carry the record's colour.
#pragma once

#include <cstdint>

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/mipmap_tile.h"

namespace tavu {

class CMangaLayer;

struct TLayerSource {
    CImageTile32* grid32 = nullptr;
    CImageTile8* grid8 = nullptr;
    CImageTile1* grid1 = nullptr;

    bool IsEmpty() const { return !grid32 && !grid8 && !grid1; }
    int32_t Width() const;
    int32_t Height() const;

    // The whole source with its top-left at (x, y).
    bool Draw(const TBltInfo32& op, CImage32* target, int32_t x, int32_t y) const;
    // The source rectangle (sx, sy, w, h) at (x, y).
    bool DrawRect(const TBltInfo32& op, CImage32* target, int32_t x, int32_t y, int32_t sx, int32_t sy,
                  int32_t w, int32_t h) const;
    // The source rectangle scaled onto the destination rectangle, nearest pixel; with `clip` only
    // the destination pixels inside it.
    bool DrawScaled(const TBltInfo32& op, CImage32* target, double dx, double dy, double dw, double dh,
                    double sx, double sy, double sw, double sh, const NRECT* clip = nullptr) const;
};

// How a layer's pixels are read: 32, 8 or 1 bits (an 8-bit layer with a halftone shows its bits).
enum class ELayerDepth : uint8_t { k32, k8, k1, kNone };

ELayerDepth LayerDepth(const CMangaLayer& layer, bool halftoneAsBits);

// Level `level` of the mipmaps of that depth; level 0 of the 1-bit mipmap is its bits, the
// others are 8-bit. Empty outside 0..7 or where a level is missing.
TLayerSource MipLevelSource(CMangaMipmap32& mip32, CMangaMipmap8& mip8, CMangaMipmap1& mip1, ELayerDepth depth,
                            int32_t level);
TLayerSource LayerLevelSource(CMangaLayer& layer, ELayerDepth depth, int32_t level);

}  // namespace tavu

namespace tavu {

struct TQuadPaint;

// The source turned and scaled about (cx, cy) (floating pixels of a free transform).
void DrawTransformedSource(const TLayerSource& source, CImage32* target, int32_t cx, int32_t cy, double angle,
                           double scaleX, double scaleY, const TQuadPaint& paint);

}  // namespace tavu
