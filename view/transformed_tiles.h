// Floating pixels of a free transform drawn every frame straight from their tiles: the source
// rectangle becomes one textured quadrilateral (scaled, turned about the given centre) filled
// scanline by scanline with 16.16 texture steps, without an intermediate image. Each pixel is
// plotted onto the (possibly transparent) target; 8-bit sources are the alpha of the paint
// colour, 1-bit sources the paint colour where the bit is set.
#pragma once

#include <cstdint>

#include "image/image32.h"
#include "image/image_tile.h"
#include "image/quad_list.h"

namespace tavu {

struct TQuadPaint {
    uint32_t color = 0xFF000000u;
    uint8_t opacity = 255;
    bool smoothing = false;
};

bool FillTexturedQuad32(CImage32* target, const CImageTile32& source, const TQuadVertices& quad,
                        const TQuadPaint& paint);
bool FillTexturedQuad8(CImage32* target, const CImageTile8& source, const TQuadVertices& quad,
                       const TQuadPaint& paint);
bool FillTexturedQuad1(CImage32* target, const CImageTile1& source, const TQuadVertices& quad,
                       const TQuadPaint& paint);

void DrawTransformedTileRect32(CImage32* target, int32_t centreX, int32_t centreY, double angle, double scaleX,
                               double scaleY, const CImageTile32& source, int32_t sx, int32_t sy, int32_t w,
                               int32_t h, const TQuadPaint& paint);
void DrawTransformedTileRect8(CImage32* target, int32_t centreX, int32_t centreY, double angle, double scaleX,
                              double scaleY, const CImageTile8& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                              const TQuadPaint& paint);
void DrawTransformedTileRect1(CImage32* target, int32_t centreX, int32_t centreY, double angle, double scaleX,
                              double scaleY, const CImageTile1& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                              const TQuadPaint& paint);

void DrawTransformedTiles32(CImage32* target, int32_t centreX, int32_t centreY, double angle, double scaleX,
                            double scaleY, const CImageTile32& source, const TQuadPaint& paint);
void DrawTransformedTiles8(CImage32* target, int32_t centreX, int32_t centreY, double angle, double scaleX,
                           double scaleY, const CImageTile8& source, const TQuadPaint& paint);
void DrawTransformedTiles1(CImage32* target, int32_t centreX, int32_t centreY, double angle, double scaleX,
                           double scaleY, const CImageTile1& source, const TQuadPaint& paint);

}  // namespace tavu
