// The English command labels, by command id.
#include "shortcuts/command_labels.h"
#include "shortcuts/shortcut_commands.h"

namespace tavu {

namespace {

// clang-format off
const char* const kEnglishLabels[kShortcutCount] = {
    /*  0 */ "Brush Tool",
    /*  1 */ "Eraser Tool",
    /*  2 */ "Dot Tool",
    /*  3 */ "Stamp Tool",
    /*  4 */ "Fill Rect Tool",
    /*  5 */ "Fill Ellipse Tool",
    /*  6 */ "Fill Polygon Tool",
    /*  7 */ "Fill Line Tool",
    /*  8 */ "Fill Frame Tool",
    /*  9 */ "Fill RectFrame Tool",
    /* 10 */ "Text Tool",
    /* 11 */ "Object Manipulate Tool",
    /* 12 */ "Bucket Tool",
    /* 13 */ "Gradient Tool",
    /* 14 */ "Move Tool",
    /* 15 */ "Rotate Tool",
    /* 16 */ "Select Rect Tool",
    /* 17 */ "Select Ellipse Tool",
    /* 18 */ "Select Polygon Tool",
    /* 19 */ "Select Region Tool",
    /* 20 */ "Auto Select Tool",
    /* 21 */ "Color Region Select Tool",
    /* 22 */ "Select Pen Tool",
    /* 23 */ "Select Erase Tool",
    /* 24 */ "Eyedropper Tool",
    /* 25 */ "Ruler Tool",
    /* 26 */ "Hand Tool",
    /* 27 */ "Hand Rotate Tool",
    /* 28 */ "ZoomIn Tool",
    /* 29 */ "ZoomOut Tool",
    /* 30 */ "Exchange Fore/BG Color",
    /* 31 */ "Init Fore/BG Color",
    /* 32 */ "Begin Snap Setting",
    /* 33 */ "Fore Brush",
    /* 34 */ "Next Brush",
    /* 35 */ "Rotate View (90 deg right)",
    /* 36 */ "Rotate View (90 deg left)",
    /* 37 */ "Rotate View (15 deg right)",
    /* 38 */ "Rotate View (15 deg left)",
    /* 39 */ "End Rotate/Mirror View",
    /* 40 */ "Mirror View",
    /* 41 */ "Zoom In",
    /* 42 */ "Zoom Out",
    /* 43 */ "Change Brush Collection",
    /* 44 */ "Snap: None",
    /* 45 */ "Snap: Parallel/Grid",
    /* 46 */ "Snap: XY/cm",
    /* 47 */ "Snap: 3D/mm",
    /* 48 */ "Snap: Radial",
    /* 49 */ "Snap: Circle",
    /* 50 */ "Snap: Curve",
    /* 51 */ "Undo",
    /* 52 */ "Redo",
};
// clang-format on

}  // namespace

// The id is used directly as the table index, so the order of kEnglishLabels must follow the
// command ids. An entry missing at the end would still compile, but would leave a null pointer
// there, from which no std::string may be built. The caller gets its own copy of the text.
std::string CommandLabelEnglish(int8_t id) {
    // Both bounds are needed because int8_t is signed: -1 would index before the table, and 53 is
    // the first id past its end. The unassigned ids up to 127 are caught by the upper bound as
    // well.
    if (id < 0 || id >= kShortcutCount) return std::string();
    return kEnglishLabels[id];
}

}  // namespace tavu
