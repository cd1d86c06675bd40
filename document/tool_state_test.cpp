/*
 * Checks that a tool state, made of a group plus one sub-tool byte for each group that has
 * sub-tools, answers its predicates from the current group's byte alone. A table pairs the
 * single-tool predicates with the group and sub-tool they name; Choose puts a state into such a
 * pair, and TruePredicates lists the names that then answer true. The first test asks across the
 * whole table and then compares full answer lists. The second follows one state through several
 * switches to show that the bytes of groups left behind survive.
 */
#include "document/tool_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavu {
namespace {

// Every single-tool predicate with the group and sub-tool it names.
struct Named {
    const char* name;
    bool (TToolState::*is)() const;
    uint8_t group, sub;
};
// Group 1 has no row for sub-tool 6, so the case {1, 6} below expects the general answers alone.
// Group 0 has no rows either: a brush shows up only through EditsLayer and UsesBrush.
const Named kSingle[] = {
    {"FillRect", &TToolState::IsFillRect, 1, 0},
    {"FillEllipse", &TToolState::IsFillEllipse, 1, 1},
    {"FillPolygon", &TToolState::IsFillPolygon, 1, 2},
    {"FillLine", &TToolState::IsFillLine, 1, 3},
    {"FillFrame", &TToolState::IsFillFrame, 1, 4},
    {"FillBucket", &TToolState::IsFillBucket, 1, 5},
    {"FillRectFrame", &TToolState::IsFillRectFrame, 1, 7},
    {"Gradation", &TToolState::IsGradation, 2, 0},
    {"GradSubTool1", &TToolState::IsGradSubTool1, 2, 1},
    {"Text", &TToolState::IsText, 2, 2},
    {"Object0", &TToolState::IsObjectSubTool0, 3, 0},
    {"Object1", &TToolState::IsObjectSubTool1, 3, 1},
    {"Object2", &TToolState::IsObjectSubTool2, 3, 2},
    {"Object3", &TToolState::IsObjectSubTool3, 3, 3},
    {"Object4", &TToolState::IsObjectSubTool4, 3, 4},
    {"Object5", &TToolState::IsObjectSubTool5, 3, 5},
    {"SelectRect", &TToolState::IsSelectRect, 4, 0},
    {"SelectEllipse", &TToolState::IsSelectEllipse, 4, 1},
    {"SelectPolygon", &TToolState::IsSelectPolygon, 4, 2},
    {"SelectRope", &TToolState::IsSelectRope, 4, 3},
    {"SelectWand", &TToolState::IsSelectWand, 4, 4},
    {"SelectRange", &TToolState::IsSelectRange, 4, 5},
    {"SelectPen", &TToolState::IsSelectPen, 4, 6},
    {"SelectErase", &TToolState::IsSelectErase, 4, 7},
    {"Move", &TToolState::IsMove, 5, 0},
    {"Rotate", &TToolState::IsRotate, 5, 1},
    {"HandMove", &TToolState::IsHandMove, 6, 0},
    {"HandRotate", &TToolState::IsHandRotate, 6, 1},
    {"Spoit", &TToolState::IsSpoit, 6, 2},
    {"ZoomIn", &TToolState::IsZoomIn, 6, 3},
    {"ZoomOut", &TToolState::IsZoomOut, 6, 4},
    {"Ruler", &TToolState::IsRuler, 6, 5},
};

// What the palette does: the group, and that group's sub-tool (the object tool sets the group only).
TToolState Choose(TToolState t, uint8_t group, int sub) {
    // The group must be set first, because SetSubTool writes the byte of whichever group is
    // current. The state is taken by value, so the caller's changes only if it assigns the result.
    t.group = group;
    if (sub >= 0) t.SetSubTool(uint8_t(sub));
    return t;
}

// The order is fixed: table rows first, then the general predicates as asked below. The expected
// lists are compared as vectors, so they must name their entries in this same order.
std::vector<std::string> TruePredicates(const TToolState& t) {
    std::vector<std::string> out;
    for (const Named& n : kSingle)
        if ((t.*n.is)()) out.push_back(n.name);
    if (t.IsPointListTool()) out.push_back("PointList");
    if (t.IsRectDragTool()) out.push_back("RectDrag");
    if (t.IsLineDragTool()) out.push_back("LineDrag");
    if (t.EditsLayer()) out.push_back("EditsLayer");
    if (t.UsesBrush()) out.push_back("UsesBrush");
    if (t.UsesShapeSnap()) out.push_back("ShapeSnap");
    return out;
}

TEST(ToolState, EachToolAnswersItsOwnPredicatesOnly) {
    // The sub-tool bytes of the other groups hold values that must not leak into the answer.
    for (const Named& n : kSingle) {
        TToolState t;
        // No row uses 9. A predicate that read another group's byte would find 9 there and answer
        // false on its own row.
        t.brushTool = t.fillTool = t.gradTool = t.selectTool = t.objectTool = t.moveTool = t.viewTool = 9;
        t = Choose(t, n.group, n.sub);
        // Rows are told apart by address, so exactly one of the 32 predicates may be true for each
        // chosen tool.
        for (const Named& m : kSingle) EXPECT_EQ((t.*m.is)(), &m == &n) << n.name << " asked " << m.name;
    }

    struct Case {
        uint8_t group;
        int sub;
        std::vector<std::string> expected;
    };
    // Sub-tool -1 sets the group only; group 10 then answers none of the predicates.
    const Case cases[] = {
        {0, 0, {"EditsLayer", "UsesBrush"}},
        {0, 3, {"EditsLayer", "UsesBrush"}},
        {1, 2, {"FillPolygon", "PointList", "EditsLayer", "ShapeSnap"}},
        {1, 3, {"FillLine", "PointList", "EditsLayer", "ShapeSnap"}},
        {1, 4, {"FillFrame", "PointList", "EditsLayer", "ShapeSnap"}},
        {1, 7, {"FillRectFrame", "RectDrag", "EditsLayer", "ShapeSnap"}},
        {1, 5, {"FillBucket", "EditsLayer", "ShapeSnap"}},
        {1, 6, {"EditsLayer", "ShapeSnap"}},
        {2, 0, {"Gradation", "LineDrag", "EditsLayer", "ShapeSnap"}},
        {2, 2, {"Text", "EditsLayer"}},
        {3, 5, {"Object5", "LineDrag", "EditsLayer"}},
        {4, 0, {"SelectRect", "RectDrag", "ShapeSnap"}},
        {4, 2, {"SelectPolygon", "PointList", "ShapeSnap"}},
        {4, 4, {"SelectWand", "ShapeSnap"}},
        {4, 6, {"SelectPen", "UsesBrush"}},
        {4, 7, {"SelectErase", "UsesBrush"}},
        {5, 1, {"Rotate", "EditsLayer"}},
        {6, 5, {"Ruler", "LineDrag"}},
        {6, 2, {"Spoit"}},
        {10, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruePredicates(Choose(TToolState(), c.group, c.sub)), c.expected)
            << int(c.group) << "/" << c.sub;
}

TEST(ToolState, GroupsKeepTheirSubToolsAndTheStartIsTheBrush) {
    TToolState& current = GetCurrentTool();
    // This holds only while nothing earlier in the process has changed the shared current tool.
    EXPECT_EQ(TruePredicates(current), (std::vector<std::string>{"EditsLayer", "UsesBrush"}));

    TToolState t;
    // Written directly while another group is current; choosing the wand must leave it alone, so
    // that returning to group 3 finds 4 again.
    t.objectTool = 4;
    t = Choose(t, 4, 4);   // select wand
    t = Choose(t, 3, -1);  // object tool: group only
    EXPECT_TRUE(t.IsObjectSubTool4());
    t = Choose(t, 4, 0);  // select rectangle
    EXPECT_EQ(t.objectTool, 4);
    EXPECT_EQ(t.selectTool, 0);

    t = Choose(t, 3, -1);
    t.SetSubTool(5);
    EXPECT_TRUE(t.IsObjectSubTool5());
    EXPECT_TRUE(t.IsLineDragTool());

    // Group 10 has no sub-tool byte, so SetSubTool(3) must leave all seven as they were.
    TToolState before = t;
    t.group = 10;
    t.argument = 0;
    t.SetSubTool(3);
    EXPECT_EQ(t.brushTool, before.brushTool);
    EXPECT_EQ(t.fillTool, before.fillTool);
    EXPECT_EQ(t.gradTool, before.gradTool);
    EXPECT_EQ(t.selectTool, before.selectTool);
    EXPECT_EQ(t.objectTool, before.objectTool);
    EXPECT_EQ(t.moveTool, before.moveTool);
    EXPECT_EQ(t.viewTool, before.viewTool);
    EXPECT_TRUE(t.IsCommand(0));
    EXPECT_FALSE(t.IsCommand(1));

    TToolState copy;
    copy.CopyFrom(t);
    EXPECT_TRUE(copy.IsCommand(0));
    // The 5 set through SetSubTool above has to travel with the copy, although group 10 is
    // current.
    EXPECT_EQ(copy.objectTool, 5);
    copy.Clear();
    EXPECT_EQ(TruePredicates(copy), (std::vector<std::string>{"EditsLayer", "UsesBrush"}));
}

}  // namespace
}  // namespace tavu
