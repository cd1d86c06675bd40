/*
 * Holds the noise dialog's Japanese texts, its English captions and the English items of its
 * combo, keyed by control name. The strength label's 32 is the number shown until the slider first
 * moves.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterNoiseTexts[] = {
    {"", u8"ノイズ", nullptr},
    {"LabelStrength", u8"強度", nullptr},
    {"LabelValue", u8"32", nullptr},
    {"ComboBox", nullptr, u8"RGB\nグレースケール"},
};
const int kFormFilterNoiseTextCount = int(sizeof kFormFilterNoiseTexts / sizeof kFormFilterNoiseTexts[0]);
// clang-format on

// clang-format off
const TEnglishText kFormFilterNoiseEnglish[] = {
    {"", "Noise"},
    {"LabelStrength", "Strength"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterNoiseEnglishCount = int(sizeof kFormFilterNoiseEnglish / sizeof kFormFilterNoiseEnglish[0]);
// Items are separated by line breaks and must keep the order of the Japanese list, because the
// noise filter receives the item's index and not its text.
const TEnglishList kFormFilterNoiseEnglishLists[] = {
    {"ComboBox", "RGB\nGlayscale"},
};
const int kFormFilterNoiseEnglishListCount = int(sizeof kFormFilterNoiseEnglishLists / sizeof kFormFilterNoiseEnglishLists[0]);
// clang-format on

}  // namespace tavu
