// A path of cubic Bezier segments. It is built with the path operators of PDF content streams
// (m, l, c, v, y) or wholesale by the smooth-curve builders, transformed as a whole, and
// flattened into polylines that are filled, stroked or drawn.
//
// Segments are stored in drawing order and need not join end to start: every operator starts its
// segment at the pen point, and the transforms move the control points but not the pen. Scripts
// reach the operators and transforms with any number, so they refuse coordinates and parameters
// that are not finite (answering false and changing nothing), and a segment that is not finite
// all the same (after a transform overflowed) is left out when the path is flattened.
#pragma once

#include <cstdint>
#include <vector>

#include "image/rect.h"
#include "image/vector2.h"
#include "vector/bezier.h"

namespace tavu {

class CBezierPath {
public:
    using Points = std::vector<CVector2<double>>;

    CBezierPath() = default;
    ~CBezierPath() = default;

    // Removes every segment and move flag and resets the sampling mode; the pen and the clip area
    // stay.
    void Clear();
    // Mode 1 triples every sample count.
    void SetSampling(int32_t mode) { sampling_ = mode; }
    int32_t Sampling() const { return sampling_; }
    // When not empty, its width and height bound the area (0, 0)-(width, height) in which the
    // outline builders sample finely; its x and y are not consulted.
    void SetClipRect(const NRECT& clip) { clip_ = clip; }
    const NRECT& ClipRect() const { return clip_; }
    // Sets the pen point without adding a segment.
    bool MoveTo(double x, double y);
    double PenX() const { return penX_; }
    double PenY() const { return penY_; }

    // The path operators. Each appends one segment from the pen point and moves the pen to its
    // end: m a point segment that starts a subpath, l a line, c a curve with both handles, v one
    // whose first handle lies on the pen, y one whose second handle lies on its end.
    bool StartSubpath(double x, double y);
    bool LineTo(double x, double y);
    bool CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    bool CurveToV(double x2, double y2, double x3, double y3);
    bool CurveToY(double x1, double y1, double x3, double y3);

    // Appends a segment of eight zeros with its move flag.
    void AppendSegment(bool move);
    // Cuts the segments or appends zero segments; the move flags keep their count. A negative
    // count empties the path.
    void SetSegmentCount(int32_t n);
    int32_t SegmentCount() const { return int32_t(x_.size()); }
    // Null when i is out of range; valid until the segment count changes.
    CBezier* SegmentX(int32_t i);
    CBezier* SegmentY(int32_t i);
    const CBezier* SegmentX(int32_t i) const;
    const CBezier* SegmentY(int32_t i) const;
    // The point of segment i at t (not clamped); false, outputs untouched, when i is out of range.
    bool PointAt(int32_t i, double t, double* x, double* y) const;
    // The length of segment i measured with this many chords; 0 when i is out of range.
    double SegmentArcLength(int32_t i, int32_t steps) const;
    // The box of the 1 x 1 pixels at the four control points of segment i (coordinates truncated
    // toward zero), which covers the curve. i must be in range.
    NRECT SegmentBounds(int32_t i) const;
    // True when the m operator started any segment.
    bool HasSubpaths() const;

    // Distance from (x, y) to the nearest sampled point of the path: 6 samples per segment pick
    // the segment (ties go to the later sample), then about 2 samples per unit of its length (at
    // most kMaxSearchSamples) the parameter; t = 1 is never sampled. A path without segments
    // answers 0 with segment 0 and t 0.
    double NearestPoint(double x, double y, int32_t* segment, double* t) const;
    // For a curve advancing from left to right (a tone curve): the segment whose x range holds x
    // (the last one that does, else segment 0), the parameter on it whose x is nearest, and the
    // remaining difference in x.
    double ParameterForX(double x, int32_t* segment, double* t) const;

    // The point of segment i at t moved sideways by distance (to the right of the direction of
    // travel on screen for a positive distance), the direction taken from a difference over 0.001
    // of the parameter: forward, or backward where the forward step would run past the segment's
    // end. At t >= 1 a segment with a successor takes the successor's start and normal. False,
    // outputs untouched, when i is out of range.
    bool OffsetPointAt(int32_t i, double t, double distance, double* x, double* y) const;
    // Steps of segment i in a pressure outline: preset, 1 below a length of 4, one per 5 units
    // above 15 and one per 10 above 30 (at most kMaxSegmentSamples), tripled in sampling mode 1.
    // i must be in range.
    int32_t SegmentSampleCountFine(int32_t i, int32_t preset) const;

    // Smooth curves through points, one segment from each point to the next, replacing the
    // segments (the pen, the sampling mode, the clip area and the move flags stay). The tangent at
    // each point is parallel to the chord between its neighbours, and each handle is factor x 0.7
    // (closed) or x 0.6 (open) of half its own segment's chord. A list too short, or holding a
    // point or factor that is not finite, leaves the path unchanged and answers false.
    //
    // Closed: at least 3 points; n points give n segments, the last back to the first.
    bool SetSmoothClosed(const Points& points, double factor);
    // Open: at least 2 points; n points give n - 1 segments; two points give a straight line.
    bool SetSmoothOpen(const Points& points, double factor);
    // Open, keeping turns of more than 45 degrees sharp (no handle on that side), and flagging
    // points that turn by more than 110 degrees as corners (one flag per point).
    bool SetSmoothOpenCorners(const Points& points, double factor, std::vector<bool>& corners);
    // Point i, or for an index before the first (after the last) point the point one more step
    // past that end, as long as the end step and turned by the same angle as the turn next to it.
    static CVector2<double> PointOrExtrapolated(const Points& points, int32_t i);

    // Transforms of every control value; the pen, the flags and the clip area stay.
    bool Translate(double dx, double dy);
    // Translates by minus the mean of all control values (4 per segment and coordinate).
    bool MoveToCentre();
    bool Scale(double sx, double sy);
    // Turns about the origin; a positive angle turns +x towards +y.
    bool Rotate(double angle);

    // Steps of segment i: 5 up to a length of 40, then one per 10 units of length (at most
    // kMaxSegmentSamples), tripled in sampling mode 1. i must be in range.
    int32_t SegmentSampleCount(int32_t i) const;
    // Appends the samples of segment i: its start point when the list is empty, then its end point
    // for a straight segment or its interior samples for a curved one.
    void AppendSegmentSamples(int32_t i, Points& points) const;
    // Appends the samples of every segment after what the list holds; returns the segment count.
    int32_t ToPolyline(Points& points) const;
    // One polyline per subpath: the list starts with one empty polyline, and every m segment
    // starts another.
    void ToPolylines(std::vector<Points>& polylines) const;

protected:
    int32_t sampling_ = 0;
    double penX_ = 0;
    double penY_ = 0;
    NRECT clip_;
    std::vector<CBezier> x_;
    std::vector<CBezier> y_;
    std::vector<bool> moveFlags_;

private:
    // Writes segment i from B to C with handles along C - A and D - B scaled by k1 and k2.
    void SetSmoothSegment(int32_t i, const CVector2<double>& A, const CVector2<double>& B,
                          const CVector2<double>& C, const CVector2<double>& D, double k1, double k2);
    void AppendOperator(double x0, double x1, double x2, double x3, double y0, double y1, double y2,
                        double y3, bool move);
};

}  // namespace tavu
