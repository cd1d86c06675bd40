/*
 * Holds the radial blur dialog's Japanese form texts and English captions, keyed by control name.
 * The value label's 25 repeats the slider's starting position and stays on screen until the slider
 * moves.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterRadialTexts[] = {
    {"", u8"放射状ぼかし", nullptr},
    {"LabelStrength", u8"強さ", nullptr},
    {"LabelStrengthValue", u8"25", nullptr},
};
const int kFormFilterRadialTextCount = int(sizeof kFormFilterRadialTexts / sizeof kFormFilterRadialTexts[0]);
// clang-format on

// clang-format off
const TEnglishText kFormFilterRadialEnglish[] = {
    {"", "Radial Blur"},
    {"LabelStrength", "Strength"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterRadialEnglishCount = int(sizeof kFormFilterRadialEnglish / sizeof kFormFilterRadialEnglish[0]);
// clang-format on

}  // namespace tavu
