#include "formats/native/document_open_texts.h"

namespace tavu {

// clang-format off
const TLanguageText kDocumentLockedQuestion = {
    u8"ファイルは他のユーザーにロックされています。\n作業を続けますか？\n\n%0 が編集中",
    u8"The file is locked by another user.\nGo on working with it?\n\nBeing edited by %0"};
// clang-format on

}  // namespace tavu
