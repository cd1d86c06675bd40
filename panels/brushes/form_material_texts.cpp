#include "panels/brushes/form_material_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormMaterialOwnEnglish[] = {
    {"", "Material"},
    {"MaterialAddItem", "&Add..."},
    {"MaterialItem", "&Material"},
};
const int kFormMaterialOwnEnglishCount = int(sizeof kFormMaterialOwnEnglish / sizeof kFormMaterialOwnEnglish[0]);
// clang-format on

}  // namespace tavu
