// CMangaBrush::DrawSegment: the walk along a stretch of the stroke that decides where dabs are
// due, the dispatch to the brush kinds, and the composite of the stroke buffers into the layer.
//
// Two rules keep a stroke from building up over itself: the coverage kinds gather their dabs by
// the maximum in a coverage buffer, and every composite first restores the changed rectangle from
// the copy taken when the stroke began and then paints the whole coverage again, so repeated
// composites of overlapping rectangles give the same pixels.
#include <algorithm>
#include <exception>
#include <cmath>
#include <optional>

#include "brush/manga_brush.h"
#include "image/blt_info.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"

namespace tavu {

namespace {

// Least distance, in radii, from the last dab before a kind draws again.
double DabInterval(uint8_t kind, int32_t depth, const CBrushInfo& brush) {
    // The result is compared with the distance from the last drawn dab divided by the current
    // radius, so a larger dab waits for more pixels of travel.
    switch (kind) {
    case CMangaBrush::kKindPen:
    case CMangaBrush::kKindErase:
    case CMangaBrush::kKindEdge:
        return 0.1;
    case CMangaBrush::kKindWatercolorDirect:
    case CMangaBrush::kKindAirbrushDirect:
    case CMangaBrush::kKindWatercolor:
    case CMangaBrush::kKindAirbrush:
        return depth == 1 ? 0.1 : 0.15;
    case CMangaBrush::kKindBlur:
        return 0.2;
    case CMangaBrush::kKindCopy:
    case CMangaBrush::kKindTexture:
        return 0.15;
    case CMangaBrush::kKindRound:
    case CMangaBrush::kKindProgram:
        return 0.01;
    case CMangaBrush::kKindBitmap:
        // A value of 25 gives 0.5: a bitmap dab of radius 10 then waits for 5 pixels of travel.
        return brush.options.values[0] * 0.02;
    default:
        return 0.1;
    }
}

// Rim supersampling by the direction of motion: a dab moving sideways is sampled coarsely along
// its motion; large dabs use a smaller grid.
TParam3 DirectionGrid(double r, double dx, double dy) {
    // The limit is on the diameter, so grids change at a radius of 125. dx and dy must be absolute
    // distances, since only their sizes are compared.
    const bool large = 2.0 * r >= 250.0;
    TParam3 grid(large ? 16 : 25, 1, 1);
    if (dx > dy) {
        grid.stepX = large ? 4 : 5;
    } else if (dy > dx) {
        grid.stepY = large ? 4 : 5;
    } else {
        // Equal travel on both axes, which includes no travel at all, takes 11 samples at either
        // size and keeps both steps at 1.
        grid.samples = 11;
    }
    return grid;
}

// Should memory run out part way through a segment, the stroke's bounds take in everything the
// segment may have touched (its points, as far as the widest dab reaches), so that taking the
// stroke back restores all of it.
class CSegmentReach {
public:
    // Notes how many exceptions are already in flight, so that the destructor can tell a new one
    // from one that was under way before the segment began.
    CSegmentReach(CBrushStroke& stroke, int32_t first, int32_t last, double margin)
        : stroke_(stroke), first_(first), last_(last), margin_(margin), exceptions_(std::uncaught_exceptions()) {}
    ~CSegmentReach() {
        // On a normal exit the count has not risen and the bounds stay as they are; DrawSegment
        // adds the exact rectangle itself.
        if (std::uncaught_exceptions() <= exceptions_) return;
        const int32_t n = int32_t(stroke_.points.size());
        // The range is cut to the points that exist, because first and last come from the caller
        // unchecked.
        for (int32_t i = std::max(0, first_); i <= last_ && i < n; ++i) {
            const CVector2<double>& p = stroke_.points[size_t(i)].pos;
            const int32_t x = TruncToInt32(p.x - margin_), y = TruncToInt32(p.y - margin_);
            // With a margin of 50, a point at x = 100 gives a square that starts at 50 and is 102
            // wide; the extra 2 make up for the truncation.
            const int32_t side = TruncToInt32(2.0 * margin_) + 2;
            stroke_.bounds.Union(NRECT(x, y, side, side));
        }
    }
    CSegmentReach(const CSegmentReach&) = delete;
    CSegmentReach& operator=(const CSegmentReach&) = delete;

private:
    CBrushStroke& stroke_;
    int32_t first_;
    int32_t last_;
    double margin_;
    int exceptions_;
};

}  // namespace

// Walks t from first to last in small steps, interpolates position and pressure at each, and draws
// where the distance from the last dab is large enough. The dabs' extent becomes the changed
// rectangle, which is composited and added to the stroke's bounds. Returns whether a dab reported
// drawing. State carried between calls (lastSegmentEnd, newStroke, lastDabX, lastDabY) lets
// consecutive segments join without a gap or a doubled dab.
bool CMangaBrush::DrawSegment(CBrushStroke& stroke, NRECT& changed, const TBrushDrawInfo& info, int32_t first,
                              int32_t last) {
    // Going back before the end of the previous segment means drawing afresh: after a segment
    // ending at 7, a call from 0 restarts the stroke, while one from 7 continues it.
    if (first < lastSegmentEnd) {
        newStroke = 1;
        strokeRect.Clear();
    }
    lastSegmentEnd = last;
    if (newStroke) BeginStroke(stroke, info);

    // A stroke without a brush draws as a plain pen.
    std::optional<CBrushInfo> fallback;
    // The fallback lives in this function's scope so that the reference taken next stays valid
    // through the final composite.
    if (!stroke.GetBrushInfo()) fallback.emplace();
    CBrushInfo& brush = stroke.GetBrushInfo() ? *stroke.GetBrushInfo() : *fallback;
    // R is the radius at full pressure and Rmin at zero pressure. They are fixed for the segment,
    // unlike r, which follows the pressure at each position.
    const double R = brush.WidthAt(info.width, 1.0) / 2.0;
    const double Rmin = brush.WidthAt(info.width, 0.0) / 2.0;
    const bool dotKind = kind == kKindDotPen || kind == kKindDotErase;
    const double interval = DabInterval(kind, depth, brush);
    const int32_t o0 = brush.options.values[0];
    const int32_t o1 = brush.options.values[1];
    // Must stay a named local declared ahead of the walk: its destructor has to run when an
    // exception leaves the dabs or the composite. The larger radius is used because zero pressure
    // may give the wider dab.
    const CSegmentReach reach(stroke, first, last, 2.0 * std::max(R, Rmin) + 40.0);

    bool drewAny = false;
    bool haveBounds = false;
    const bool depthOk = depth == 32 || depth == 8 || depth == 1;
    // The script kind reports what its script drew.
    NRECT scriptRect;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    auto extend = [&](double x0, double y0, double x1, double y1) {
        // The first box replaces the zeros, which would otherwise pull the layer's origin into the
        // rectangle.
        if (!haveBounds) {
            minX = x0;
            minY = y0;
            maxX = x1;
            maxY = y1;
            haveBounds = true;
            return;
        }
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    };

    double t = first;
    while (!stroke.points.empty() && t < last) {
        // The whole part of t picks the sample and the fraction the place after it: t = 3.25 is a
        // quarter of the way on from sample 3.
        const int32_t i = int32_t(t);
        const double f = t - i;
        double x, y, p0, L;
        if (stroke.curve) {
            stroke.InterpolateCurve(i, f, &x, &y, &p0, &L);
        } else {
            stroke.InterpolateLinear(i, f, &x, &y, &p0, &L);
        }
        // L divides the advance of t below, so it must not be zero. The negated test also catches
        // NaN, which a plain L < 0.1 would let through.
        if (!(L >= 0.1)) L = 0.1;
        const double p = brush.PressureCurve(p0);
        double r = brush.WidthAt(info.width, p) / 2.0;
        if (!(r >= 0.1)) r = 0.1;
        // Without antialiasing the dab stays at least one pixel across. The soft widening comes
        // after both lower limits and so enlarges them too.
        if (!info.antiAlias && r < 0.5) r = 0.5;
        if (brush.IsSoft()) r *= 1.4;
        // Truncation makes the rounding lean down: a brush alpha of 0.5 gives 127 (from 127.95),
        // and a pressure factor of 0.5 then gives 63 (from 63.95). The clamp keeps the cast to
        // uint8_t from wrapping.
        int32_t alpha = TruncToInt32(brush.alpha * 255.0 + 0.45);
        if (brush.pressTrans) alpha = TruncToInt32(alpha * p + 0.45);
        alpha = std::clamp(alpha, 0, 255);

        TDabStep step;
        step.x = x;
        step.y = y;
        step.r = r;
        step.R = R;
        step.Rmin = Rmin;
        step.alpha = uint8_t(alpha);
        // The direction is measured from the last dab that drew, not from the previous position of
        // the walk.
        step.grid = DirectionGrid(r, std::fabs(x - lastDabX), std::fabs(y - lastDabY));
        step.index = i;
        step.fraction = f;
        step.bristles = RoundBristleCount(o0, R);
        // The same two options feed all these fields whatever the kind. With both at 50, edgeInner
        // is 0.5, take 0.1 and refill 0.075.
        step.edgeInner = 1.0 - o0 * 0.01;
        step.take = o0 * 0.01 * 0.2;
        step.refill = o1 * 0.01 * 0.15;
        step.newStroke = newStroke != 0;
        const double N = newStroke ? 1.0 : VectorLength(x - lastDabX, y - lastDabY) / r;

        bool drew = false;
        if (dotKind) {
            NRECT box;
            drew = DotLineStep(stroke, info, step, &box);
            extend(box.x, box.y, box.x + box.width, box.y + box.height);
        } else {
            // A stroke's first position draws without any travel, so a mere tap leaves a mark.
            if (newStroke || N >= interval) {
                if (kind == kKindProgram && depthOk) {
                    drew = ScriptDab(stroke, info, brush, step, scriptRect);
                } else if (kind == kKindBitmap && depthOk) {
                    drew = BitmapDab(stroke, info, brush, step);
                } else {
                    drew = DrawDabStep(brush, info, step);
                }
            }
            // The step goes to DrawDabStep by reference, so the radius may come back changed; the
            // bounds and the advance use the returned one.
            r = step.r;
            double m = r;
            if (info.wideFirstDab && newStroke) m = R + 32.0;
            // Tested last so that the round kind overrides the wide first dab. It reaches by the
            // full-pressure radius whatever the current pressure: R = 10 gives 14.
            if (kind == kKindRound) m = 1.2 * R + 2.0;
            extend(x - m, y - m, x + m, y + m);
        }
        // Cleared even when nothing was drawn, so the interval applies from the second position
        // on.
        newStroke = 0;

        if (dotKind) {
            // Dot kinds visit whole samples, one per pass, and leave the spacing to DotLineStep.
            t += 1.0;
        } else if (kind == kKindProgram) {
            t += 0.01;
        } else {
            const double rr = std::max(r, 0.2);
            // S = 2 moves the walk by 0.02 radii, so a pen with interval 0.1 draws at about every
            // fifth position. Small dabs on a segment of at most one sample use 0.2 radii instead.
            // For r = 5 and L = 10, t grows by 0.01 or by 0.1. The lower limit on rr keeps t
            // moving.
            const double S = (kind != kKindRound && std::abs(first - last) <= 1 && rr < 15.0) ? 20.0 : 2.0;
            t += 0.01 * S * rr / L;
        }
        // Positions passed over leave the last dab alone, so that short steps add up until the
        // interval is reached.
        if (drew) {
            lastDabX = x;
            lastDabY = y;
            drewAny = true;
        }
    }

    // Leaves 2 pixels around the dabs: an extent from 10 to 20 becomes x = 8 and width 14.
    changed.Set(TruncToInt32(minX - 2.0), TruncToInt32(minY - 2.0), TruncToInt32(maxX - minX + 4.0),
                TruncToInt32(maxY - minY + 4.0));
    // A script may draw away from the pen, so its own rectangle replaces the walk's. An empty one
    // is not inflated, as that would make it cover pixels.
    if (kind == kKindProgram && haveBounds) {
        changed = scriptRect;
        if (!changed.IsEmpty()) changed.Inflate(2, 2);
    }
    Composite(brush, info, changed);
    stroke.bounds.Union(changed);
    strokeRect = changed;
    return drewAny;
}

// Picks the dab routine by kind and passes back whether it drew, which decides if DrawSegment
// moves the last dab position.
bool CMangaBrush::DrawDabStep(CBrushInfo& brush, const TBrushDrawInfo& info, TDabStep& step) {
    if (depth != 32 && depth != 8 && depth != 1) return false;
    switch (kind) {
    case kKindPen:
    case kKindErase:
        return PenDab(info, brush, step);
    case kKindEdge:
        return EdgeDab(info, step);
    case kKindRound:
        return RoundBristles(info, brush, step);
    case kKindBlur:
        return BlurDab(info, step);
    case kKindCopy:
        return CopyDab(info, brush, step);
    // The flag is false for the Direct kinds, which have no case in Composite, and true for their
    // counterparts, which Composite blends from mix32 at depth 32.
    case kKindAirbrushDirect:
        return AirbrushDab(info, step, false);
    case kKindAirbrush:
        return AirbrushDab(info, step, true);
    case kKindWatercolorDirect:
        return WatercolorDab(info, brush, step, false);
    case kKindWatercolor:
        return WatercolorDab(info, brush, step, true);
    case kKindTexture:
        return TextureDab(info, brush, step);
    default:
        // Kind 6 and no kind draw nothing; the position still extends the bounds.
        return false;
    }
}

// rc is in layer coordinates, which the backup shares. Coverage and mix buffers are shifted by the
// layer offset: with an offset of 100, layer x = 20 reads coverage x = 120.
void CMangaBrush::Composite(const CBrushInfo& brush, const TBrushDrawInfo& info, const NRECT& rc) {
    const int32_t ox = layerOffsetX;
    const int32_t oy = layerOffsetY;
    const int32_t cx = rc.x + ox;
    const int32_t cy = rc.y + oy;
    if (depth == 32 && layer32) {
        // Has to run before any painting, since it overwrites the rectangle with the pixels from
        // the stroke's start. Without a backup the layer is left as it is.
        auto restore = [&] {
            if (!backup32) return;
            TBltInfo32 copy;
            copy.mode = 0;
            BltTileRect32ToTile32(layer32, copy, rc.x, rc.y, backup32, rc.x, rc.y, rc.width, rc.height);
        };
        auto paint = [&](CImageTile8* coverage, uint32_t colour) {
            if (!coverage) return;
            TBltInfo32 blt;
            blt.mode = protectAlpha ? 12 : 25;
            blt.color = colour;
            BltTileRect8ToTile32(blt, layer32, rc.x, rc.y, coverage, cx, cy, rc.width, rc.height);
        };
        switch (kind) {
        case kKindPen:
        case kKindDotPen:
        case kKindRound:
            restore();
            paint(coverage32, info.color);
            break;
        case kKindEdge:
            restore();
            // The order decides what shows: color2 goes on second, over the first coverage.
            paint(coverage32, info.color);
            paint(coverage32b, info.color2);
            break;
        case kKindWatercolor:
        case kKindAirbrush:
            restore();
            if (mix32) {
                TBltInfo32 blt;
                blt.mode = protectAlpha ? 12 : 25;
                BltTileRect32ToTile32(layer32, blt, rc.x, rc.y, mix32, cx, cy, rc.width, rc.height);
            }
            break;
        case kKindErase:
        case kKindDotErase:
            restore();
            if (coverage32) {
                TBltInfo32 blt;
                blt.mode = 21;
                BltTileRect8ToTile32(blt, layer32, rc.x, rc.y, coverage32, cx, cy, rc.width, rc.height);
            }
            break;
        case kKindCopy:
            restore();
            CompositeCopyStroke32(brush, rc);
            break;
        case kKindBlur:
            // Passes the full-pressure radius, the same value as R in DrawSegment.
            BlurComposite(brush, rc, brush.WidthAt(info.width, 1.0) / 2.0);
            break;
        default:
            break;
        }
        return;
    }
    if (depth == 8 && layer8) {
        auto restore = [&] {
            if (!backup8) return;
            TBltInfo8 copy;
            copy.mode = 0;
            BltTileRect8ToTile8(layer8, copy, rc.x, rc.y, backup8, rc.x, rc.y, rc.width, rc.height);
        };
        auto paint = [&](CImageTile8* coverage, uint8_t level) {
            if (!coverage) return;
            TBltInfo8 blt;
            blt.mode = 15;
            blt.paintValue = level;
            BltTileRect8ToTile8(layer8, blt, rc.x, rc.y, coverage, cx, cy, rc.width, rc.height);
        };
        switch (kind) {
        // At this depth the airbrush shares the pen's path: its dabs are in coverage8, and the
        // colour is reduced to a single density level.
        case kKindPen:
        case kKindAirbrush:
        case kKindDotPen:
        case kKindRound:
            restore();
            paint(coverage8, ColorToDensity8(info.color));
            break;
        case kKindEdge:
            restore();
            paint(coverage8, ColorToDensity8(info.color));
            paint(coverage8b, ColorToDensity8(info.color2));
            break;
        case kKindErase:
        case kKindDotErase:
            restore();
            if (coverage8) {
                TBltInfo8 blt;
                blt.mode = 7;
                BltTileRect8ToTile8(layer8, blt, rc.x, rc.y, coverage8, cx, cy, rc.width, rc.height);
            }
            break;
        case kKindBlur:
            BlurComposite(brush, rc, brush.WidthAt(info.width, 1.0) / 2.0);
            break;
        default:
            break;
        }
        return;
    }
    // With one bit per pixel only the edge kind is composited here. Its two coverages are applied
    // in turn after the restore, so the second acts on the result of the first.
    if (depth == 1 && layer1 && kind == kKindEdge) {
        if (backup1) {
            TBltInfo8 copy;
            copy.mode = 0;
            BltTileRect1ToTile1(layer1, copy, rc.x, rc.y, backup1, rc.x, rc.y, rc.width, rc.height);
        }
        TBltInfo8 blt;
        if (coverage1) {
            blt.mode = 2;
            BltTiles8ToTiles1(blt, layer1, rc.x, rc.y, coverage1, cx, cy, rc.width, rc.height);
        }
        if (coverage1b) {
            blt.mode = 7;
            BltTiles8ToTiles1(blt, layer1, rc.x, rc.y, coverage1b, cx, cy, rc.width, rc.height);
        }
    }
}

}  // namespace tavu
