// One named perspective snap guide of a document; the document holds a list of them and
// destroys them with itself, and the two-file format stores them as "Snaps".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/vector2.h"

namespace tavu {

class CMangaAlign;

class CSnapData {
public:
    static constexpr int32_t kParallel = 0;
    static constexpr int32_t kRadial = 1;  // radial lines or vanishing points, by radialKind
    static constexpr int32_t kCircle = 2;
    static constexpr int32_t kCurve = 3;

    // Shift-JIS.
    std::string name;
    int32_t kind = kParallel;
    // Angle of the parallel lines in radians.
    double angle = 0.0;
    // Control points of a curve guide.
    std::vector<CVector2<double>> curvePoints;
    bool ellipse = false;
    // Centre of a radial or circle guide.
    int32_t centerX = 0;
    int32_t centerY = 0;
    // Of kind 1: 0 radial lines, 1 vanishing points.
    int32_t radialKind = 0;
    // The four points of a vanishing-point guide and how many of them are set.
    CVector2<double> points[4] = {};
    int32_t pointCount = 0;

    // Captures the guide of the snap mode in use (parallel, radial, circle or curve); other modes
    // capture nothing.
    void FromAlign(const CMangaAlign& align);
    // Makes this guide the current one and ends any definition under way.
    void ApplyToAlign(CMangaAlign& align) const;
};

}  // namespace tavu
