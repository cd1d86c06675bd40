// The current tool of the application, shared by every document window: the tool group and, for
// each group, the sub-tool last chosen in it, so that coming back to a group restores its
// sub-tool. The tool palette writes it; input, cursors, status texts and the tool windows read it
// through the predicates.
#pragma once

#include <cstdint>

namespace tavu {

struct TToolState {
    // Tool groups.
    static constexpr uint8_t kBrush = 0;
    static constexpr uint8_t kFill = 1;
    static constexpr uint8_t kGradient = 2;  // gradient and text
    static constexpr uint8_t kObject = 3;
    static constexpr uint8_t kSelect = 4;
    static constexpr uint8_t kMove = 5;
    static constexpr uint8_t kView = 6;
    static constexpr uint8_t kCommand = 10;  // a command with an argument, no palette tool

    uint8_t group = 0;
    uint8_t brushTool = 0;
    uint8_t fillTool = 0;
    uint8_t gradTool = 0;
    // The select sub-tool comes before the object sub-tool although the groups run the other way.
    uint8_t selectTool = 0;
    uint8_t objectTool = 0;
    uint8_t moveTool = 0;
    uint8_t viewTool = 0;
    // The value that goes with group 10.
    int32_t argument = 0;

    void Clear() { *this = TToolState(); }
    void CopyFrom(const TToolState& other) { *this = other; }
    // Stores the value as the sub-tool of the current group (groups 0 to 6); other groups keep
    // no sub-tool and nothing changes.
    void SetSubTool(uint8_t value);

    bool IsFillRect() const { return group == kFill && fillTool == 0; }
    bool IsFillEllipse() const { return group == kFill && fillTool == 1; }
    bool IsFillPolygon() const { return group == kFill && fillTool == 2; }
    bool IsFillLine() const { return group == kFill && fillTool == 3; }
    bool IsFillFrame() const { return group == kFill && fillTool == 4; }
    bool IsFillBucket() const { return group == kFill && fillTool == 5; }
    bool IsFillRectFrame() const { return group == kFill && fillTool == 7; }
    bool IsGradation() const { return group == kGradient && gradTool == 0; }
    bool IsGradSubTool1() const { return group == kGradient && gradTool == 1; }
    bool IsText() const { return group == kGradient && gradTool == 2; }
    // Move vertex, add vertex, delete vertex, transform line, stroke width, divide frame.
    bool IsObjectSubTool0() const { return group == kObject && objectTool == 0; }
    bool IsObjectSubTool1() const { return group == kObject && objectTool == 1; }
    bool IsObjectSubTool2() const { return group == kObject && objectTool == 2; }
    bool IsObjectSubTool3() const { return group == kObject && objectTool == 3; }
    bool IsObjectSubTool4() const { return group == kObject && objectTool == 4; }
    bool IsObjectSubTool5() const { return group == kObject && objectTool == 5; }
    bool IsSelectRect() const { return group == kSelect && selectTool == 0; }
    bool IsSelectEllipse() const { return group == kSelect && selectTool == 1; }
    bool IsSelectPolygon() const { return group == kSelect && selectTool == 2; }
    // The freehand outline.
    bool IsSelectRope() const { return group == kSelect && selectTool == 3; }
    bool IsSelectWand() const { return group == kSelect && selectTool == 4; }
    bool IsSelectRange() const { return group == kSelect && selectTool == 5; }
    bool IsSelectPen() const { return group == kSelect && selectTool == 6; }
    bool IsSelectErase() const { return group == kSelect && selectTool == 7; }
    bool IsMove() const { return group == kMove && moveTool == 0; }
    bool IsRotate() const { return group == kMove && moveTool == 1; }
    bool IsHandMove() const { return group == kView && viewTool == 0; }
    bool IsHandRotate() const { return group == kView && viewTool == 1; }
    // The colour picker.
    bool IsSpoit() const { return group == kView && viewTool == 2; }
    bool IsZoomIn() const { return group == kView && viewTool == 3; }
    bool IsZoomOut() const { return group == kView && viewTool == 4; }
    bool IsRuler() const { return group == kView && viewTool == 5; }
    bool IsCommand(int32_t n) const { return group == kCommand && argument == n; }

    // The tools that collect clicked points.
    bool IsPointListTool() const {
        return IsFillPolygon() || IsSelectPolygon() || IsFillLine() || IsFillFrame();
    }
    // The tools that drag a rectangle.
    bool IsRectDragTool() const {
        return IsSelectRect() || IsSelectEllipse() || IsFillRect() || IsFillEllipse() || IsFillRectFrame();
    }
    // The tools that drag a line from a start point.
    bool IsLineDragTool() const { return IsGradation() || IsRuler() || IsObjectSubTool5(); }
    // The tools that change the active layer.
    bool EditsLayer() const {
        return group == kBrush || group == kFill || group == kGradient || group == kObject || group == kMove;
    }
    // The tools that paint with a brush.
    bool UsesBrush() const { return group == kBrush || IsSelectPen() || IsSelectErase(); }
    bool UsesShapeSnap() const {
        return (group == kFill || group == kSelect || IsGradation()) && !IsSelectPen() && !IsSelectErase();
    }
};

// The one record of the program, all zero (the brush) at start.
TToolState& GetCurrentTool();

}  // namespace tavu
