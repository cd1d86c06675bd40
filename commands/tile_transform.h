// Drawing a tile grid moved, scaled and turned into another grid by inverse mapping: the source
// rectangle's four corners are placed about a centre, and every target pixel inside the quad they
// span takes the source at its interpolated position (nearest pixel, or bilinear with filtering).
// 32-bit pixels are composited onto the target, 8-bit samples add ink, set 1-bit samples set bits.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/quad_list.h"

namespace tavu {

struct TTransformDrawInfo {
    uint32_t colour = 0xff000000;
    uint8_t opacity = 255;
    uint8_t filtering = 0;
    TTransformDrawInfo() {}
};

// The corners of the source rectangle (rx, ry, w, h) scaled by (kx, ky), turned by angle (radians)
// and centred on (cx, cy) in the target; the quad drawn. The whole-grid forms use the whole source.
bool TransformTileRect32(CImageTile32* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                         const CImageTile32& source, int32_t rx, int32_t ry, int32_t w, int32_t h,
                         const TTransformDrawInfo& info);
bool TransformTileRect8(CImageTile8* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile8& source, int32_t rx, int32_t ry, int32_t w, int32_t h,
                        const TTransformDrawInfo& info);
bool TransformTileRect1(CImageTile1* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                        const CImageTile1& source, int32_t rx, int32_t ry, int32_t w, int32_t h,
                        const TTransformDrawInfo& info);
bool TransformTiles32(CImageTile32* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                      const CImageTile32& source, const TTransformDrawInfo& info);
bool TransformTiles8(CImageTile8* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                     const CImageTile8& source, const TTransformDrawInfo& info);
bool TransformTiles1(CImageTile1* target, int32_t cx, int32_t cy, double angle, double kx, double ky,
                     const CImageTile1& source, const TTransformDrawInfo& info);

// False when the quad has fewer than 3 vertices.
bool DrawTexturedQuad32(CImageTile32* target, const CImageTile32& source, const TQuadVertices& quad,
                        const TTransformDrawInfo& info);
bool DrawTexturedQuad8(CImageTile8* target, const CImageTile8& source, const TQuadVertices& quad,
                       const TTransformDrawInfo& info);
bool DrawTexturedQuad1(CImageTile1* target, const CImageTile1& source, const TQuadVertices& quad,
                       const TTransformDrawInfo& info);

}  // namespace tavu
