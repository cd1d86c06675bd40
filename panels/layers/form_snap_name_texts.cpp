#include "panels/layers/form_snap_name_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormSnapNameOwnEnglish[] = {
    {"", "Name Setting"},
    {"Label", "Name"},
};
const int kFormSnapNameOwnEnglishCount = int(sizeof kFormSnapNameOwnEnglish / sizeof kFormSnapNameOwnEnglish[0]);
// clang-format on

}  // namespace tavu
