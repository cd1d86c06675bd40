/*
 * Links a palette index to the group and sub-tool of a TToolState and finds the way back.
 * ApplyToolRow writes a row into the state, ToolRowMatches compares one row with it, and
 * FindToolIndex runs that comparison over the whole table. Writing and comparing both reach the
 * sub-tool through SubToolOf, so a group used in the table needs a case there.
 */
#include "panels/brushes/tool_table.h"

namespace tavu {

// A row's position is the tool's index, so inserting or moving a row renumbers the tools after it.
// Sub-tool numbers do not follow the row order: row 1 has sub-tool 3. Each pair of group and
// sub-tool occurs once.
const TToolRow kToolRows[kToolCount] = {
    {"ImageBrushBrush", "ToolBrush", 0, 0, 174},
    {"ImageBrushErase", "ToolErase", 0, 3, 175},
    {"ImageBrushDot", "ToolDot", 0, 1, 176},
    {"ImageBrushStamp", "ToolStamp", 0, 2, 177},
    {"ImageFillRect", "ToolFillRect", 1, 0, 178},
    {"ImageFillEllipse", "ToolFillEllipse", 1, 1, 179},
    {"ImageFillPoly", "ToolFillPolygon", 1, 2, 180},
    {"ImageFillLine", "ToolFillLine", 1, 3, 181},
    {"ImageFillFrame", "ToolFillFrame", 1, 4, 182},
    {"ImageFillFrameRect", "ToolFillRectFrame", 1, 7, 183},
    {"ImageText", "ToolText", 2, 2, 187},
    {"ImagePathObject", "ToolObject", 3, -1, 184},
    {"ImageFillBucket", "ToolBucket", 1, 5, 185},
    {"ImageMaterialGrad", "ToolGrad", 2, 0, 186},
    {"ImageMove", "ToolMove", 5, 0, 188},
    {"ImageMoveRot", "ToolRotate", 5, 1, 189},
    {"ImageSelectRect", "ToolSelectRect", 4, 0, 190},
    {"ImageSelectEllipse", "ToolSelectEllipse", 4, 1, 191},
    {"ImageSelectPoly", "ToolSelectPolygon", 4, 2, 192},
    {"ImageSelectNawa", "ToolSelectRope", 4, 3, 193},
    {"ImageSelectWand", "ToolSelectWand", 4, 4, 194},
    {"ImageSelectRange", "ToolSelectRange", 4, 5, 195},
    {"ImageSelectPen", "ToolSelectPen", 4, 6, 196},
    {"ImageSelectErase", "ToolSelectErase", 4, 7, 197},
    {"ImageViewSpoit", "ToolSpoit", 6, 2, 198},
    {"ImageViewRuler", "ToolRuler", 6, 5, 199},
    {"ImageViewMove", "ToolHandMove", 6, 0, 200},
    {"ImageViewRot", "ToolHandRot", 6, 1, 201},
    {"ImageViewZoomIn", "ToolZoomIn", 6, 3, 202},
    {"ImageViewZoomOut", "ToolZoomOut", 6, 4, 203},
};

namespace {

// Returns a pointer into the caller's record, so one switch serves both writing and comparing;
// null for an unknown group.
uint8_t* SubToolOf(TToolState* state, uint8_t group) {
    switch (group) {
        case TToolState::kBrush: return &state->brushTool;
        case TToolState::kFill: return &state->fillTool;
        case TToolState::kGradient: return &state->gradTool;
        case TToolState::kObject: return &state->objectTool;
        case TToolState::kSelect: return &state->selectTool;
        case TToolState::kMove: return &state->moveTool;
        case TToolState::kView: return &state->viewTool;
        default: return nullptr;
    }
}

}  // namespace

// An index outside the table changes nothing. The other groups keep their sub-tools, so returning
// to a group can restore its last one.
void ApplyToolRow(int32_t index, TToolState* state) {
    if (index < 0 || index >= kToolCount) return;
    const TToolRow& row = kToolRows[index];
    state->group = row.group;
    if (row.subTool >= 0)
        if (uint8_t* sub = SubToolOf(state, row.group)) *sub = uint8_t(row.subTool);
}

bool ToolRowMatches(int32_t index, const TToolState& state) {
    if (index < 0 || index >= kToolCount) return false;
    const TToolRow& row = kToolRows[index];
    if (state.group != row.group) return false;
    if (row.subTool < 0) return true;
    // SubToolOf takes a mutable pointer, hence a copy of the const state.
    TToolState copy = state;
    const uint8_t* sub = SubToolOf(&copy, row.group);
    return sub && *sub == uint8_t(row.subTool);
}

int32_t FindToolIndex(const TToolState& state) {
    // 0 is also the index of the first row, so the result alone does not tell "no match" from that
    // tool.
    int32_t found = 0;
    for (int32_t i = 0; i < kToolCount; ++i)
        if (ToolRowMatches(i, state)) found = i;
    return found;
}

}  // namespace tavu
