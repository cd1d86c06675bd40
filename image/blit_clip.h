// Clipping of blits, fills and lines against image sizes, done before any row kernel runs so
// that the kernels never leave their rows. Image sizes are pairs of signed 32-bit integers.
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

// A same-scale blit: the source rectangle (srcX, srcY, width, height) lands at (dstX, dstY).
struct TBltRect {
    int32_t srcX = 0;
    int32_t srcY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t dstX = 0;
    int32_t dstY = 0;
};

// A scaled blit. scaleX and scaleY are outputs: source pixels per destination pixel.
struct TScaledBltRect {
    double srcX = 0;
    double srcY = 0;
    double srcWidth = 0;
    double srcHeight = 0;
    double dstX = 0;
    double dstY = 0;
    double dstWidth = 0;
    double dstHeight = 0;
    double scaleX = 0;
    double scaleY = 0;
};

// Clips the blit against both images; true when a non-empty part remains.
bool ClipBltRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TBltRect* blt);

// Clips a scaled blit; the destination extent is rounded up to whole pixels and the source start
// moved back so that it matches the whole destination pixel where drawing begins.
bool ClipScaledBltRect(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, TScaledBltRect* blt);

// The sampling of a clipped scaled blit in 16.16 positions (image/fixed16.h). Destination row
// rowStart + j reads source row (yPos + j * yStep + bias) / 65536, which the caller still checks
// against both images; along it destination columns colStart .. colStart + count - 1 sample at
// xPos + i * xStep, every sample inside the source row.
struct TScaledBltSpan {
    TScaledBltRect rect;  // the clipped blit
    int64_t bias = 0;
    int64_t xPos = 0;
    int64_t xStep = 0;
    int64_t yPos = 0;
    int64_t yStep = 0;
    int32_t colStart = 0;
    int64_t count = 0;
    int32_t rowStart = 0;
    int32_t rowEnd = 0;
};

// Clips the blit (ClipScaledBltRect) and lays out its sampling. With filter every sample moves on
// by 1/128 pixel, both the row choice and the columns; without it the first pixel samples exactly
// at the source corner. False when the clip leaves nothing; true with count 0 when no column is
// left to draw.
bool PlanScaledBlt(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH, bool filter,
                   const TScaledBltRect& blt, TScaledBltSpan* span);

// Clips the rectangle to 0..w, 0..h; false when nothing is left.
bool ClipRectToSize(int32_t w, int32_t h, NRECT* rect);

// Clips a segment along its major axis only; the callers skip the pixels that still fall outside
// on the minor axis. swapped tells that the end points were exchanged so that the major
// coordinate grows; xMajor that x is the major axis. False when the segment certainly misses.
bool ClipLineToRect(double* x0, double* y0, double* x1, double* y1, const NRECT& rect, bool* swapped,
                    bool* xMajor);

}  // namespace tavu
