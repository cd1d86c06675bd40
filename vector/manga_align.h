// The application's snap and guide settings; every document keeps a pointer to them.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/rect.h"
#include "image/vector2.h"

namespace tavu {

class CMangaSystem;
class CObjectCanvas;

class CMangaAlign {
public:
    // 0 none, 1 parallel, 2 XY, 3 3D perspective, 4 radial, 5 circle, 6 curve.
    int8_t snapMode = 0;
    // 0 none, 1 grid, 2 ruler in centimetres, 3 ruler in millimetres.
    int8_t shapeMode = 0;

    // A guide is being set up: its lines are drawn more opaque.
    bool active = false;
    // Direction of the parallel guide, radians.
    double parallelAngle = 0.78539816339744830962;
    // The snap point, and the centre of rays and circles, canvas pixels.
    int32_t snapX = 0;
    int32_t snapY = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    // Construction of a vanishing point: up to four points (two lines), and whether it is under way.
    CVector2<double> constructPoints[4];
    int32_t constructCount = 0;
    bool constructing = false;
    // The pointer while a guide is set up, and the point marked on request (canvas pixels).
    CVector2<double> pointer;
    CVector2<double> markPoint;
    // The curve ruler: its control points, and the working copy the curve snap moves (canvas).
    std::vector<CVector2<double>> curvePoints;
    std::vector<CVector2<double>> curveWork;
    // The curve as last drawn, in the pixels of the picture it was drawn on.
    std::vector<CVector2<double>> sampledCurve;
    // The curve ruler's centre mark: shown on request, at the fixed centre when one is set.
    bool showCenterMark = false;
    bool hasFixedCenter = false;
    CVector2<double> fixedCenter;
    // The curve ruler's panel: the pictures of its four buttons, and where the last drawing put
    // the title bar and the buttons (the input controller hits them).
    CImage32 buttonImages[4];
    NRECT panelRect;
    NRECT buttonRects[4];

    // The per-stroke state of the brush snap modes and of the curve gestures.
    // Radius of the circle guide, taken at every press from the centre to the press point.
    int32_t circleRadius = 10;
    // 0 the centre was placed, 1 it is the vanishing point of the four construction points.
    int32_t radialKind = 0;
    // Decided per stroke: 0 horizontal, 1 vertical; 0 along the parallel angle, 1 across it.
    int32_t xyAxis = 0;
    int32_t parallelTurn = 0;
    // The whole curve, one control point (vertexIndex) or the rotate button is being dragged.
    uint8_t curveDragged = 0;
    uint8_t vertexDragged = 0;
    int32_t vertexIndex = -1;
    uint8_t rotateDragged = 0;
    double rotateAngle = 0;
    // The pointer was within reach of the curve when the button went down.
    uint8_t nearCurve = 0;
    // The curve is an ellipse made by Ctrl + drag; the pending copy survives a new definition.
    uint8_t ellipse = 0;
    uint8_t ellipsePending = 0;
    // A defining click was made with Ctrl held in curve mode.
    uint8_t definitionCtrl = 0;
    // Millisecond clock when the curve was last completed.
    int32_t completionTime = 0;
    // The curve keeps its total length while it is turned.
    uint8_t fixedLength = 0;
    // Script brushes that take a reference point: the point set by a Ctrl press, then the pointer.
    double scriptAnchors[4] = {-1.0, -1.0, -1.0, -1.0};
    // The 3D perspective guide of the current stroke: chosen flag (-1 none, 0 chosen), layer,
    // object, an unused index, vanishing point, direction.
    int32_t perspective[6] = {-1, -1, -1, -1, -1, -1};

    void ResetScriptAnchors() {
        for (double& v : scriptAnchors) v = -1.0;
    }
    // The Upside down and Mirror buttons of the curve guide: each point's y (x) becomes
    // max + min - y over the points; the reference follows. Fewer than 2 points stay.
    void FlipCurveVertical();
    void MirrorCurve();

    int8_t GetSnapMode() const { return snapMode; }
    void SetSnapMode(int8_t mode) { snapMode = mode; }
    int8_t GetShapeMode() const { return shapeMode; }
    void SetShapeMode(int8_t mode) { shapeMode = mode; }

    // Rounds a canvas point for shape tools and object snapping: nothing is written without both
    // the alignment state and the settings record, or for a point that is not finite; otherwise
    // the point goes to the nearest whole pixel, halves up.
    // Grid and ruler steps join this rule with the grid settings.
    static void SnapPoint(const CMangaAlign* state, const CMangaSystem* settings,
                          const CObjectCanvas* document, double x, double y, double* outX, double* outY);
};

}  // namespace tavu
