/*
 * Holds the motion blur dialog's Japanese form texts and English captions, each row keyed by a
 * control's name.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterMotionTexts[] = {
    {"", u8"移動ぼかし", nullptr},
    {"LabelDir", u8"方向", nullptr},
    {"LabelStrength", u8"強さ", nullptr},
    {"LabelStrengthValue", u8"4", nullptr},
    {"CheckBoxPreview", u8"プレビュー(&P)", nullptr},
};
// The count follows the array's size at compile time, so a row can be added above without touching
// a number here.
const int kFormFilterMotionTextCount = int(sizeof kFormFilterMotionTexts / sizeof kFormFilterMotionTexts[0]);
// clang-format on

// clang-format off
const TEnglishText kFormFilterMotionEnglish[] = {
    {"", "Motion Blur"},
    {"LabelStrength", "Strength"},
    {"LabelDir", "Direction"},
    {"CheckBoxPreview", "Preview"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterMotionEnglishCount = int(sizeof kFormFilterMotionEnglish / sizeof kFormFilterMotionEnglish[0]);
// clang-format on

}  // namespace tavu
