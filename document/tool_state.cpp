/*
 * Files a sub-tool choice under the current group and owns the shared tool record.
 */
#include "document/tool_state.h"

namespace tavu {

void TToolState::SetSubTool(uint8_t value) {
    // Set the group first: while it is still kFill, a 4 meant for kSelect lands in fillTool.
    switch (group) {
        case kBrush:
            brushTool = value;
            break;
        case kFill:
            fillTool = value;
            break;
        case kGradient:
            gradTool = value;
            break;
        case kObject:
            objectTool = value;
            break;
        case kSelect:
            selectTool = value;
            break;
        case kMove:
            moveTool = value;
            break;
        case kView:
            viewTool = value;
            break;
        default:
            break;
    }
}

TToolState& GetCurrentTool() {
    // Built on the first call, so static initialisers elsewhere can use it too.
    static TToolState current;
    return current;
}

}  // namespace tavu
