#include "panels/brushes/form_color_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormColorEnglish[] = {
    {"", "Color"},
};
const int kFormColorEnglishCount = int(sizeof kFormColorEnglish / sizeof kFormColorEnglish[0]);

// clang-format on

}  // namespace tavu
