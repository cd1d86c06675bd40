#include "app/about_box_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kAboutBoxEnglish[] = {
    {"", "Version"},
};
const int kAboutBoxEnglishCount = int(sizeof kAboutBoxEnglish / sizeof kAboutBoxEnglish[0]);

// clang-format on

}  // namespace tavu
