// One named snap guide of a document; the document holds a list of them (newest first, at most
// 10) and writes them into its XML part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/vector2.h"

namespace tavu {

class CMangaAlign;

class CSnapData {
public:
    // Shift-JIS.
    std::string name;
    // 0 parallel, 1 radial or vanishing point, 2 circle, 3 curve.
    int32_t kind = 0;
    double angle = 0;
    std::vector<CVector2<double>> curvePoints;
    uint8_t ellipse = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    // 0 radial, 1 vanishing point made of the four defining points.
    int32_t radialKind = 0;
    CVector2<double> definePoints[4];
    int32_t defineCount = 0;

    // Captures the guide of the snap mode in use (parallel, radial, circle or curve); other modes
    // capture nothing.
    void FromAlign(const CMangaAlign& align);
    // Makes this guide the current one and ends any definition under way.
    void ApplyToAlign(CMangaAlign& align) const;
};

}  // namespace tavu
