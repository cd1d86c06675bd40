// The command table: identifier, default key and default Shift flag of every command, by id.
#include "shortcuts/shortcut_commands.h"

namespace tavu {

// clang-format off
constinit const TShortcutCommandInfo kShortcutCommands[kShortcutCount] = {
    /*  0 */ {"ToolBrush",         0x42, false},  // B
    /*  1 */ {"ToolErase",         0x45, false},  // E
    /*  2 */ {"ToolDot",           0,    false},
    /*  3 */ {"ToolStamp",         0x53, false},  // S
    /*  4 */ {"ToolFillRect",      0x4E, false},  // N
    /*  5 */ {"ToolFillEllipse",   0,    false},
    /*  6 */ {"ToolFillPolygon",   0,    false},
    /*  7 */ {"ToolFillLine",      0,    false},
    /*  8 */ {"ToolFillFrame",     0,    false},
    /*  9 */ {"ToolFillRectFrame", 0,    false},
    /* 10 */ {"ToolText",          0x54, false},  // T
    /* 11 */ {"ToolObject",        0x4F, false},  // O
    /* 12 */ {"ToolBucket",        0x47, false},  // G
    /* 13 */ {"ToolGrad",          0,    false},
    /* 14 */ {"ToolMove",          0x56, false},  // V
    /* 15 */ {"ToolRotate",        0,    false},
    /* 16 */ {"ToolSelectRect",    0x4D, false},  // M
    /* 17 */ {"ToolSelectEllipse", 0,    false},
    /* 18 */ {"ToolSelectPolygon", 0,    false},
    /* 19 */ {"ToolSelectRope",    0,    false},
    /* 20 */ {"ToolSelectWand",    0x57, false},  // W
    /* 21 */ {"ToolSelectRange",   0,    false},
    /* 22 */ {"ToolSelectPen",     0,    false},
    /* 23 */ {"ToolSelectErase",   0,    false},
    /* 24 */ {"ToolSpoit",         0x49, false},  // I
    /* 25 */ {"ToolRuler",         0,    false},
    /* 26 */ {"ToolHandMove",      0x48, false},  // H
    /* 27 */ {"ToolHandRot",       0x52, false},  // R
    /* 28 */ {"ToolZoomIn",        0,    false},
    /* 29 */ {"ToolZoomOut",       0,    false},
    /* 30 */ {"ForeBGChange",      0x58, false},  // X
    /* 31 */ {"ForeBGInit",        0x44, false},  // D
    /* 32 */ {"BeginSnap",         0x51, false},  // Q
    /* 33 */ {"BrushPrev",         0xDB, false},  // [
    /* 34 */ {"BrushNext",         0xDD, false},  // ]
    /* 35 */ {"ViewRotRight90",    0x27, false},  // right arrow
    /* 36 */ {"ViewRotLeft90",     0x25, false},  // left arrow
    /* 37 */ {"ViewRotRight15",    0x27, true},   // Shift + right arrow
    /* 38 */ {"ViewRotLeft15",     0x25, true},   // Shift + left arrow
    /* 39 */ {"ViewRotReset",      0x26, false},  // up arrow
    /* 40 */ {"ViewRotMirror",     0x28, false},  // down arrow
    /* 41 */ {"ViewZoomIn",        0x21, false},  // Page Up
    /* 42 */ {"ViewZoomOut",       0x22, false},  // Page Down
    /* 43 */ {"BrushInterpolate",  0x43, false},  // C
    /* 44 */ {"Snap0",             0x31, false},  // 1
    /* 45 */ {"Snap1",             0x32, false},  // 2
    /* 46 */ {"Snap2",             0x33, false},  // 3
    /* 47 */ {"Snap3",             0x34, false},  // 4
    /* 48 */ {"Snap4",             0x35, false},  // 5
    /* 49 */ {"Snap5",             0x36, false},  // 6
    /* 50 */ {"Snap6",             0x37, false},  // 7
    /* 51 */ {"Undo",              0,    false},
    /* 52 */ {"Redo",              0,    false},
};
// clang-format on

}  // namespace tavu
