#include "panels/brushes/form_align_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormAlignEnglish[] = {
    {"", "Snap Setting"},
};
const int kFormAlignEnglishCount = int(sizeof kFormAlignEnglish / sizeof kFormAlignEnglish[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormAlignOwnEnglish[] = {
    {"SpeedButtonBrush", "Sets the snap's center and angle", TEnglishProperty::Hint},
};
const int kFormAlignOwnEnglishCount = int(sizeof kFormAlignOwnEnglish / sizeof kFormAlignOwnEnglish[0]);
// clang-format on

}  // namespace tavu
