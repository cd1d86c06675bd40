// The 53 keyboard commands: their fixed ids, their identifiers in "shortcut.xml" and their built-in keys.
// An id is also the command's position in every list of commands, and for ids 0 to 29 the index of the
// tool in the tool palette.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int kShortcutCount = 53;

enum TShortcutCommand : int8_t {
    cmdToolBrush = 0,
    cmdToolErase,
    cmdToolDot,
    cmdToolStamp,
    cmdToolFillRect,
    cmdToolFillEllipse,
    cmdToolFillPolygon,
    cmdToolFillLine,
    cmdToolFillFrame,
    cmdToolFillRectFrame,
    cmdToolText,
    cmdToolObject,
    cmdToolBucket,
    cmdToolGrad,
    cmdToolMove,
    cmdToolRotate,
    cmdToolSelectRect,
    cmdToolSelectEllipse,
    cmdToolSelectPolygon,
    cmdToolSelectRope,
    cmdToolSelectWand,
    cmdToolSelectRange,
    cmdToolSelectPen,
    cmdToolSelectErase,
    cmdToolSpoit,
    cmdToolRuler,
    cmdToolHandMove,
    cmdToolHandRot,
    cmdToolZoomIn,
    cmdToolZoomOut,
    cmdForeBGChange,
    cmdForeBGInit,
    cmdBeginSnap,
    cmdBrushPrev,
    cmdBrushNext,
    cmdViewRotRight90,
    cmdViewRotLeft90,
    cmdViewRotRight15,
    cmdViewRotLeft15,
    cmdViewRotReset,
    cmdViewRotMirror,
    cmdViewZoomIn,
    cmdViewZoomOut,
    cmdBrushInterpolate,
    cmdSnap0,
    cmdSnap1,
    cmdSnap2,
    cmdSnap3,
    cmdSnap4,
    cmdSnap5,
    cmdSnap6,
    cmdUndo,
    cmdRedo,
};

// One row of the command table: the identifier written to "shortcut.xml" (ASCII, exact case) and the
// key (a Windows virtual-key code, 0 for none) and Shift flag the command has after a reset.
struct TShortcutCommandInfo {
    const char* xmlName;
    int32_t defaultKey;
    bool defaultShift;
};

// Indexed by command id.
extern const TShortcutCommandInfo kShortcutCommands[kShortcutCount];

}  // namespace tavu
