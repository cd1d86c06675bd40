/*
 * Holds the posterise dialog's Japanese form texts and English captions, keyed by control name.
 * The edit's starting text, 2, equals the position the constructor gives its up-down, so field and
 * arrows agree when first shown.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterPosterTexts[] = {
    {"", u8"ポスタリゼーション", nullptr},
    {"LabelStep", u8"階調", nullptr},
    {"EditStep", u8"2", nullptr},
    {"CheckBoxPreview", u8"プレビュー(&P)", nullptr},
};
const int kFormFilterPosterTextCount = int(sizeof kFormFilterPosterTexts / sizeof kFormFilterPosterTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterPosterEnglish[] = {
    {"", "Posterization"},
    {"LabelStep", "Steps"},
    {"CheckBoxPreview", "Preview"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterPosterEnglishCount = int(sizeof kFormFilterPosterEnglish / sizeof kFormFilterPosterEnglish[0]);

// clang-format on

}  // namespace tavu
