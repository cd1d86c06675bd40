// The tool windows as the main window's Window menu and Tab key see them: each window with the flag
// that remembers whether the user wants it shown, in the order of the Tab key's hide flags. A window
// is listed once it is part of the program; until then its menu item stays disabled. The hooks let
// the main window reach what those windows do for it without knowing their classes.
#pragma once

#include <functional>

namespace platform {
class TForm;
}

namespace tavu {

enum TToolWindowSlot : int {
    kToolNavi,
    kToolLayer,
    kToolObject,
    kToolBrush,
    kToolBrushControl,
    kToolColor,
    kToolPalette,
    kToolToolbar,
    kToolControl,
    kToolAlign,
    kToolWindowCount
};

struct TToolWindowEntry {
    platform::TForm* form = nullptr;
    // The window's remembered-visible flag: set whenever the Window menu shows or hides it, and what
    // the Tab key brings back.
    bool* visibleFlag = nullptr;
    // The window's default placement, for Window > reset positions; the brush, colour and tool
    // windows are placed together by their own routine.
    std::function<void()> resetPosition;
};

struct TToolWindowHooks {
    TToolWindowEntry windows[kToolWindowCount];
    // The layer window is showing a hovered layer on the canvas: keys are not passed on meanwhile.
    std::function<bool()> isLayerHighlighted;
    // The navigator redraws its view after the orientation of the canvas changed.
    std::function<void()> drawNavigator;
};

}  // namespace tavu
