// What the three comic line effects share (concentration lines, uni-flash and speed lines): the
// settings record, the prologue that places the effect, and the drawing of one stroke into the
// target grid. Each effect's generator computes its strokes' two ends and half-width from the
// record and the program's random generator; the drawing here culls, scales and fills them.
//
// A generator draws a fixed number of random values per stroke, in a fixed order, before it culls
// the stroke, so the strokes do not depend on the culling rectangle, the scale, the target depth or
// thin lines: seeded alike, a reduced preview shows exactly the strokes of the full result.
#pragma once

#include <cstdint>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/rect.h"

namespace tavu {

// A record serves one call: the call moves its culling rectangle by the layer offset and the entry
// point sets its target and ink. It owns nothing.
struct TLineEffectParam {
    // Canvas pixels outside which strokes need not be drawn; empty draws every stroke.
    NRECT cullRect;
    // One-pixel lines in place of the filled outlines (fast previews).
    bool thinLines = false;
    // Each stroke is cut to the culling rectangle (a preview, which shows only that part): it then
    // makes no tiles of the target beyond it.
    bool clipToCull = false;
    CImageTile32* target32 = nullptr;
    CImageTile8* target8 = nullptr;
    CImageTile1* target1 = nullptr;
    uint32_t colour = 0;
    uint8_t value8 = 0;
    uint8_t value1 = 0;
    // The selection: only the bounds of its non-zero pixels are used, as the effect's extent.
    CImageTile8* mask = nullptr;
    // The target layer's place on the canvas: subtracted from the effect's centre and the culling
    // rectangle, so strokes land in layer pixels.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    TProgressCallback progress = nullptr;
    bool antiAlias = true;
    // Stroke length as a fraction of the effect's radius (of its diameter for speed lines).
    double length = 0.5;
    // Half the stroke width at its wide end, in pixels at scale 1; above 0.
    double halfWidth = 10.0;
    // Stroke count factor.
    double density = 0.5;
    // Fraction by which a stroke may be shortened at random.
    double lengthJitter = 0.1;
    // Random displacement of a stroke, as a fraction of the spacing between strokes.
    double spacingJitter = 0.2;
    // Random widening: the width times 1 + 3 x random x widthJitter.
    double widthJitter = 0.0;
    // Length waves around the circle (0 none), their depth as a fraction of the radius, and their
    // phase as a fraction of a turn.
    int32_t waveCount = 0;
    double waveAmplitude = 0.1;
    double wavePhase = 0.0;
};

// The outline a stroke is filled as, between its first end P and its second end Q.
enum class TStrokeOutline : uint8_t {
    Wedge,         // wide (2w) at P, pointed at Q
    WedgeReverse,  // wide at Q, pointed at P
    Bar,           // 2w wide from P to Q
    Diamond,       // pointed at both ends, widest at the fraction `centre` of the way from P
};

// The distance between the two points replaces *maximum when it is larger.
void UpdateMaxDistance(const TLineEffectParam& param, double px, double py, double qx, double qy, double* maximum);
// The distance from (cx, cy) to the farthest corner of the extent, its right and bottom edges taken
// at x + width and y + height.
double FarthestCornerDistance(const TLineEffectParam& param, const NRECT& extent, double cx, double cy);

// The prologue's first step: with a mask the extent becomes the bounds of its non-zero pixels.
NRECT LineEffectExtent(const TLineEffectParam& param, const NRECT& extent);
// Moves the centre and a non-empty culling rectangle by the layer offset.
void MoveByLayerOffset(TLineEffectParam& param, double* cx, double* cy);
// The number of strokes a path of that length holds: length / halfWidth x density; 0 when that is
// not a usable number.
double StrokeCount(const TLineEffectParam& param, double pathLength);
// The half-width of the next stroke, drawing its random value: (random x 3 x widthJitter + 1) x
// scale x halfWidth.
double NextStrokeHalfWidth(const TLineEffectParam& param, double scale);

// Stroke i of trunc(count): culled against `cull` (the ends at scale 1), scaled, filled as its
// outline (or drawn as a thin line) into the record's target, then reported.
void DrawLineEffectStroke(const TLineEffectParam& param, const NRECT& cull, double scale, double px, double py,
                          double qx, double qy, double w, TStrokeOutline outline, double centre, int64_t i,
                          double count);

}  // namespace tavu
