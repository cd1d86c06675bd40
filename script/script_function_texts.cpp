/*
 * Defines a dialog label whose closing bar separates it from the pattern.
 */
#include "script/script_function_texts.h"

namespace tavu {

const TLanguageText kScriptSaveFileKind = {u8"ファイル形式|", u8"File Type|"};

}  // namespace tavu
