/*
 * Holds the wording of the pattern commands' messages as pairs, Japanese first and English second.
 * The u8 prefix keeps the bytes UTF-8 whatever character set the compiler uses.
 */
#include "brush/pattern_library_texts.h"

namespace tavu {

// clang-format off
const TLanguageText kPatternAddFailed = {u8"パターンを追加できませんでした", u8"Could not add the pattern"};
const TLanguageText kPatternDeleteFailed = {u8"パターンを削除できませんでした", u8"Could not delete the pattern"};
// The library test compares this Japanese text and the next one letter for letter.
const TLanguageText kPatternBadName = {u8"不正なファイル名です", u8"The file name is not valid"};
const TLanguageText kPatternNameTaken = {u8"ファイル名が重複しています", u8"A file of that name exists already"};
const TLanguageText kPatternRenameFailed = {u8"名前を変更できませんでした", u8"Could not change the name"};
const TLanguageText kPatternTargetTaken = {u8"移動先に同名のファイルが存在しています",
                                           u8"The target set has a file of the same name"};
const TLanguageText kPatternMoveFailed = {u8"パターンを移動できませんでした", u8"Could not move the pattern"};
// clang-format on

}  // namespace tavu
