#include "document_objects/form_move_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormMoveOwnEnglish[] = {
    {"", "Move Amount"},
};
const int kFormMoveOwnEnglishCount = int(sizeof kFormMoveOwnEnglish / sizeof kFormMoveOwnEnglish[0]);
// clang-format on

}  // namespace tavu
