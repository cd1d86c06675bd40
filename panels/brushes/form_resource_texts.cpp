#include "panels/brushes/form_resource_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables. The window holds pictures
// for the others and is never shown; its caption is its only text.
// clang-format off
const TEnglishText kFormResourceOwnEnglish[] = {
    {"", "FormResource"},
};
const int kFormResourceOwnEnglishCount = int(sizeof kFormResourceOwnEnglish / sizeof kFormResourceOwnEnglish[0]);
// clang-format on

}  // namespace tavu
