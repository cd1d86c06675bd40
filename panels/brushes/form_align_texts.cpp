#include "panels/brushes/form_align_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormAlignEnglish[] = {
    {"", "Snap Setting"},
};
const int kFormAlignEnglishCount = int(sizeof kFormAlignEnglish / sizeof kFormAlignEnglish[0]);

// clang-format on

}  // namespace tavu
