// The tone curve editor of the tone-curve filter: four curves (0 "RGB", 1 "R", 2 "G", 3 "B"), each
// mapping input levels 0..255 to output levels through a 256-entry table kept in step with its
// control points. The mouse adds, drags and removes points of the current curve; Draw paints the
// editor into a 256 x 256 picture. Curve coordinates grow upward (y = 255 at the top).
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/vector2.h"
#include "vector/bezier_path.h"

namespace tavu {

class CToneCurveData {
public:
    std::vector<CVector2<double>> points;
    double table[256];
    CBezierPath path;

    CToneCurveData() { Reset(); }
    ~CToneCurveData() = default;
    CToneCurveData(const CToneCurveData& other) { *this = other; }
    CToneCurveData& operator=(const CToneCurveData& other);

    // The identity: points (0, 0) and (255, 255), table[i] = i.
    void Reset();
    // Rebuilds table and path from the points: flat before the first and after the last point,
    // the smooth curve through the points between them, limited to 0..255.
    void Update();
    const double* GetTable() const { return table; }
    // A control point closer than 7 to (x, y).
    bool HitPoint(double x, double y, int32_t* index) const;
    // The curve passes closer than 7 to (x, y).
    bool HitCurve(double x, double y, int32_t* segment, double* t) const;
};

class CToneCurve {
public:
    CToneCurveData curves[4];
    bool dragging = false;
    int32_t draggedPoint = 0;
    int32_t channel = 0;

    CToneCurve() { Reset(); }
    ~CToneCurve() = default;
    void Reset();
    // button 0: left (adds near the curve, or drags a point); 1: any other (removes an inner point).
    void MouseDown(double x, double y, int32_t button);
    void MouseMove(double x, double y);
    void MouseUp() { dragging = false; }
    void Draw(CImage32* image) const;
};

}  // namespace tavu
