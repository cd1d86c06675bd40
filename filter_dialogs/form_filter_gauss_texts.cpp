/*
 * Holds the Japanese and English words of the blur dialog as tables keyed by control name, with
 * their row counts.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterGaussTexts[] = {
    {"", u8"ガウスぼかし", nullptr},
    {"LabelStrength", u8"強度", nullptr},
    {"LabelPixel", u8"2", nullptr},
    {"CheckBoxPreview", u8"プレビュー(&P)", nullptr},
};
const int kFormFilterGaussTextCount = int(sizeof kFormFilterGaussTexts / sizeof kFormFilterGaussTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterGaussEnglish[] = {
    {"", "Gauss Blur"},
    {"LabelStrength", "Strength"},
    {"CheckBoxPreview", "Preview"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// LabelPixel has no English row because it shows a number, which the timer replaces with the
// current sigma.
const int kFormFilterGaussEnglishCount = int(sizeof kFormFilterGaussEnglish / sizeof kFormFilterGaussEnglish[0]);

// clang-format on

}  // namespace tavu
