/*
 * Pairs component names with English texts for the object fill window and its property dialog, and
 * combo box names with their English entries. Each table is exported with a count taken from its
 * own size.
 */
#include "panels/layers/form_object_filler_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormObjectFillerEnglish[] = {
    {"", "Object Fill"},
};
const TEnglishText kFormFillerPropertyEnglish[] = {
    {"", "Fill Setting"},
    {"LabelGradType", "Type"},
    {"LabelGradWrap", "Wrap"},
    {"LabelGradFill", "Fill"},
    {"TabSheetGrad", "Gradation"},
};
// One string carries the whole list of a combo box, its entries parted by newlines.
const TEnglishList kFormFillerPropertyEnglishLists[] = {
    {"ComboBoxGradType", "Linear\nCircle\nCircle2"},
    {"ComboBoxGradWrap", "Clamp\nRepeat\nMirror"},
    {"ComboBoxGradFill", "Fore to BG\nFore"},
};
// clang-format on
const int kFormObjectFillerEnglishCount = int(sizeof kFormObjectFillerEnglish / sizeof kFormObjectFillerEnglish[0]);
// Counted here because the header declares the array without a bound, so sizeof works only beside
// the initialiser; an added row counts itself.
const int kFormFillerPropertyEnglishCount =
    int(sizeof kFormFillerPropertyEnglish / sizeof kFormFillerPropertyEnglish[0]);
const int kFormFillerPropertyEnglishListCount =
    int(sizeof kFormFillerPropertyEnglishLists / sizeof kFormFillerPropertyEnglishLists[0]);

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObjectFillerOwnEnglish[] = {
    {"FillDeleteItem", "&Delete"},
    {"FillItem", "&Fill"},
};
const int kFormObjectFillerOwnEnglishCount = int(sizeof kFormObjectFillerOwnEnglish / sizeof kFormObjectFillerOwnEnglish[0]);
// clang-format on

}  // namespace tavu
