#include "panels/brushes/form_texture_name_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormTextureNameOwnEnglish[] = {
    {"", "Rename Pattern"},
};
const int kFormTextureNameOwnEnglishCount = int(sizeof kFormTextureNameOwnEnglish / sizeof kFormTextureNameOwnEnglish[0]);
// clang-format on

}  // namespace tavu
