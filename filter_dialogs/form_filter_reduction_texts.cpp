/*
 * Holds the colour reduction dialog's Japanese texts and English captions, keyed by control name.
 * The combo's row carries both its starting text and its list, whose numbers have to lie within
 * the up-down's range of 2 to 256.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterReductionTexts[] = {
    {"", u8"減色", nullptr},
    {"LabelColor", u8"色数", nullptr},
    {"ComboBoxColor", u8"256", u8"256\n64\n32\n16\n4"},
};
const int kFormFilterReductionTextCount = int(sizeof kFormFilterReductionTexts / sizeof kFormFilterReductionTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterReductionEnglish[] = {
    {"", "Color Reduction"},
    {"LabelColor", "Color Num"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterReductionEnglishCount = int(sizeof kFormFilterReductionEnglish / sizeof kFormFilterReductionEnglish[0]);

// clang-format on

}  // namespace tavu
