#include "app/start_forms_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormLastOwnEnglish[] = {
    {"", "FormLast"},
};
const int kFormLastOwnEnglishCount = int(sizeof kFormLastOwnEnglish / sizeof kFormLastOwnEnglish[0]);
// clang-format on

}  // namespace tavu
