// A sampled pen stroke: the samples the input controller offers are corrected (moving average),
// thinned by time and on-screen distance and kept in order; the renderer reads them clamped,
// interpolated straight or along a cubic, and continued beyond either end; at the end of a stroke
// smoothing and pressure passes may run over the whole list.
#pragma once

#include <cstdint>
#include <vector>

#include "image/rect.h"
#include "image/vector2.h"

namespace tavu {

struct TStrokePoint {
    // Position in pixels of the layer painted.
    CVector2<double> pos;
    // 0 to 1; 1 without a tablet.
    double pressure = 0.0;
    // Tablet twist 0 to 1.
    double twist = 0.0;
    // Pen altitude -1 to 1; negative when the pen is held upside down (and for the right button).
    double altitude = 0.0;
    // Pen direction as a fraction of a full turn.
    double azimuth = 0.0;
    // Millisecond clock when the sample was taken.
    uint32_t time = 0;

    void Clear() { *this = TStrokePoint(); }
    // Pressure, twist and azimuth into [0, 1], altitude into [-1, 1].
    void Clamp();
};

class CStroke {
public:
    // The last correction + 1 samples, unaltered, for the moving average.
    std::vector<TStrokePoint> raw;
    // Correction level; 0 is off.
    int32_t correction = 0;
    // Rectangle changed while rendering this stroke.
    NRECT bounds;
    // The accepted samples.
    std::vector<TStrokePoint> points;
    // A sample this long after the last accepted one is admitted.
    uint32_t minInterval = 50;
    // A sample this far (view pixels) from the last accepted one is admitted.
    double minDistance = 5.0;
    // Keep a sample at exactly the position of the last accepted one.
    bool keepDuplicates = false;
    // Segments follow a cubic through four points instead of a straight line.
    bool curve = true;
    // While drawing, the far end of each segment is smoothed just before it is drawn.
    bool smoothLive = true;

    CStroke() = default;
    virtual ~CStroke() = default;
    CStroke(const CStroke&) = delete;
    CStroke& operator=(const CStroke&) = delete;

    // The points and the settings of other; raw samples and bounds stay.
    void Assign(const CStroke& other);
    // Empties bounds, points and raw samples; the settings stay.
    void Clear();

    // Offers one sample; point is changed in place by the correction. zoom is view pixels per
    // canvas pixel. force admits a sample that thinning would drop; seedStart makes the first
    // accepted sample seven identical points. True when the sample was appended.
    bool AddPoint(TStrokePoint& point, double zoom, bool force, bool seedStart);

    int32_t Count() const { return int32_t(points.size()); }
    // Point i with i clamped to the list; the stroke must not be empty.
    TStrokePoint GetPoint(int32_t i) const { return points[size_t(ClampIndex(i))]; }
    TStrokePoint& PointAt(int32_t i) { return points[size_t(ClampIndex(i))]; }
    // Point i inside the list; outside it, a point continued beyond the nearer end.
    TStrokePoint GetExtendedPoint(int32_t i) const;

    // Position and pressure at fraction t of the segment from point i to point i + 1, and the
    // straight length of that segment. True.
    bool InterpolateLinear(int32_t i, double t, double* x, double* y, double* pressure, double* length) const;
    bool InterpolateCurve(int32_t i, double t, double* x, double* y, double* pressure, double* length) const;

    // Point i with position and pressure averaged with its neighbours (indices clamped), and
    // with only its two neighbours.
    TStrokePoint SmoothedPoint(int32_t i) const;
    TStrokePoint NeighbourMidpoint(int32_t i) const;
    void SmoothPointAt(int32_t i);
    // Whole-stroke passes, each computed on the unchanged points.
    void SmoothAll();
    void SmoothAllNeighbours();
    // Pressure rising over the first 40 %, falling over the last 40 %, both ends 0.
    void TaperPressure();
    // Random pressure from the program's generator, lighter at both ends.
    void RandomizePressure();

private:
    const TStrokePoint& GetPointRef(int32_t i) const { return points[size_t(ClampIndex(i))]; }
    int32_t ClampIndex(int32_t i) const {
        const int32_t n = int32_t(points.size());
        return i < 0 ? 0 : (i >= n ? n - 1 : i);
    }
};

// Direction of the vector from b to a; 0 when they coincide.
double StrokeAngle(const CVector2<double>& a, const CVector2<double>& b);

}  // namespace tavu
