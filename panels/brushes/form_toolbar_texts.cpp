#include "panels/brushes/form_toolbar_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormToolbarEnglish[] = {
    {"", "Tools"},
};
const int kFormToolbarEnglishCount = int(sizeof kFormToolbarEnglish / sizeof kFormToolbarEnglish[0]);

// clang-format on

}  // namespace tavu
