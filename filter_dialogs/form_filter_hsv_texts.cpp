/*
 * Holds the Japanese and English words of the HSV dialog as tables keyed by control name, with
 * their row counts.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterHSVTexts[] = {
    {"", u8"色相・彩度・明度", nullptr},
    {"LabelHue", u8"色相", nullptr},
    {"LabelSaturation", u8"彩度", nullptr},
    {"LabelValue", u8"明度", nullptr},
};
const int kFormFilterHSVTextCount = int(sizeof kFormFilterHSVTexts / sizeof kFormFilterHSVTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterHSVEnglish[] = {
    {"", "Hue/Saturation/Value"},
    {"LabelHue", "Hue"},
    {"LabelSaturation", "Saturation"},
    {"LabelValue", "Value"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Label1 to Label3 have no row in either table, as UpdateLabels writes their figures.
const int kFormFilterHSVEnglishCount = int(sizeof kFormFilterHSVEnglish / sizeof kFormFilterHSVEnglish[0]);

// clang-format on

}  // namespace tavu
