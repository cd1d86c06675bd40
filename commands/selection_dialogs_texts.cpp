/*
 * Holds the English captions and list items for the selection dialogs as constant tables, each
 * with its entry count. Including the header also gives these constants external linkage, which
 * namespace-level constants lack by default.
 */
#include "commands/selection_dialogs_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormSelectBorderEnglish[] = {
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Counted here because the header declares the array without a size, so sizeof cannot work
// elsewhere.
const int kFormSelectBorderEnglishCount = int(sizeof kFormSelectBorderEnglish / sizeof kFormSelectBorderEnglish[0]);
// Items are separated by line breaks and must keep the order of the Japanese list, since the
// selected index carries the meaning.
const TEnglishList kFormSelectBorderEnglishLists[] = {
    {"ComboBox", "Inside\nOutside\nBorder"},
};
const int kFormSelectBorderEnglishListCount = int(sizeof kFormSelectBorderEnglishLists / sizeof kFormSelectBorderEnglishLists[0]);

const TEnglishText kFormSelectRangeEnglish[] = {
    {"", "Color Range"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormSelectRangeEnglishCount = int(sizeof kFormSelectRangeEnglish / sizeof kFormSelectRangeEnglish[0]);

// The keys must match the control names given in the TFormSelectMode constructor.
const TEnglishText kFormSelectModeEnglish[] = {
    {"", "Selection Color Setting"},
    {"LabelEmphasis", "Emphasis outside of selection"},
    {"LabelTrans", "Opaque"},
    {"LabelColor", "Color"},
    {"LabelQuickMask", "QuickMask (SelectPen)"},
    {"LabelQuickTrans", "Opaque"},
    {"LabelQuickColor", "Color"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormSelectModeEnglishCount = int(sizeof kFormSelectModeEnglish / sizeof kFormSelectModeEnglish[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormSelectBorderOwnEnglish[] = {
    {"", "Draw Selection Border"},
};
const int kFormSelectBorderOwnEnglishCount = int(sizeof kFormSelectBorderOwnEnglish / sizeof kFormSelectBorderOwnEnglish[0]);

const TEnglishText kFormSelectExtendOwnEnglish[] = {
    {"", "Extend Selection"},
};
const int kFormSelectExtendOwnEnglishCount = int(sizeof kFormSelectExtendOwnEnglish / sizeof kFormSelectExtendOwnEnglish[0]);
// clang-format on

}  // namespace tavu
