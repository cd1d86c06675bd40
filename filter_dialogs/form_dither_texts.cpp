/*
 * Holds the binarisation dialog's texts, first as designed and then in English, as constant rows
 * keyed by component name. A row for the designed texts can carry a caption, a newline-separated
 * item list or both, while English keeps its lists in a table of their own.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormDitherTexts[] = {
    {"", u8"二値化設定", nullptr},
    {"LabelStyle", u8"スタイル", nullptr},
    {"ComboBoxStyle", nullptr, u8"ハーフトーン\n50% を基準に\n順列 (4x4 ディザ)\n横ライン (4x4 ディザ)\n縦ライン (4x4 ディザ)"},
    {"LabelLine", u8"線", nullptr},
    {"ComboBoxHalftoneLine", u8"60", u8"80\n70\n60\n50\n40\n30\n20\n10"},
};
const int kFormDitherTextCount = int(sizeof kFormDitherTexts / sizeof kFormDitherTexts[0]);
// Kept outside the table because the dialog's constructor converts it and sets it on the status
// bar itself.
const char8_t* const kFormDitherStatusText = u8"グラデーション、パターンに適用";
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormDitherEnglish[] = {
    {"", "Binarization Setting"},
    {"LabelStyle", "Style"},
    {"LabelLine", "lines"},
    {"StatusBar", "Apply to Gradient,Pattern", TEnglishProperty::StatusText},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormDitherEnglishCount = int(sizeof kFormDitherEnglish / sizeof kFormDitherEnglish[0]);
const TEnglishList kFormDitherEnglishLists[] = {
    {"ComboBoxStyle", "Halftone\n50%\nOrder (4x4 Dither)\nRow (4x4 Dither)\nColumn (4x4 Dither)"},
};
const int kFormDitherEnglishListCount = int(sizeof kFormDitherEnglishLists / sizeof kFormDitherEnglishLists[0]);

// clang-format on

}  // namespace tavu
