#include "app/progress_window_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormProgressEnglish[] = {
    {"", "Processing..."},
    {"BitBtnCancel", "Cancel"},
};
const int kFormProgressEnglishCount = int(sizeof kFormProgressEnglish / sizeof kFormProgressEnglish[0]);

// clang-format on

}  // namespace tavu
