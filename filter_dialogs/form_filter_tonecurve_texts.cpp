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

}  // namespace tavu
