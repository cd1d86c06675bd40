// The 30 tools of the tool palette, in palette order. A tool's index is also the id of the shortcut
// command that selects it ("ToolBrush" is 0, "ToolZoomOut" 29).
#pragma once

#include <cstdint>

#include "document/tool_state.h"

namespace tavu {

inline constexpr int32_t kToolCount = 30;

struct TToolRow {
    // The picture of the icon on the resource form.
    const char* icon;
    // The shortcut command's name.
    const char* command;
    uint8_t group;
    // The sub-tool written into the group; -1 keeps the group's sub-tool (the object tool).
    int8_t subTool;
    // Message id of the tool's name.
    uint8_t labelId;
};

extern const TToolRow kToolRows[kToolCount];

// Writes the row's group and sub-tool into the record.
void ApplyToolRow(int32_t index, TToolState* state);
// True when the record is the row's tool (the object row matches the whole object group).
bool ToolRowMatches(int32_t index, const TToolState& state);
// The last row that matches the record; 0 when none does.
int32_t FindToolIndex(const TToolState& state);

}  // namespace tavu
