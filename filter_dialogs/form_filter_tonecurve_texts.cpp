/*
 * Holds the tone curve dialog's Japanese and English texts, keyed by control name; ComboBoxCh's
 * lines must stay in curve order, 0 for RGB to 3 for B, because the form uses the item index as
 * the channel.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterTonecurveTexts[] = {
    {"", u8"トーンカーブ", nullptr},
    {"LabelEdit", u8"操作チャンネル", nullptr},
    {"ComboBoxCh", nullptr, u8"RGB\nR\nG\nB"},
};
const int kFormFilterTonecurveTextCount = int(sizeof kFormFilterTonecurveTexts / sizeof kFormFilterTonecurveTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterTonecurveEnglish[] = {
    {"", "Tonecurve"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
    {"LabelEdit", "Edit Channel"},
};
const int kFormFilterTonecurveEnglishCount = int(sizeof kFormFilterTonecurveEnglish / sizeof kFormFilterTonecurveEnglish[0]);

// clang-format on

}  // namespace tavu
