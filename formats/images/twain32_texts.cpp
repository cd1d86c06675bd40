/*
 * Pairs of Japanese and English text, in that order, from which the box helpers in twain32.cpp
 * take one through InLanguage.
 */
#include "formats/images/twain32_texts.h"

namespace tavu {

// clang-format off
const TLanguageText kScannerErrorCaption = {u8"エラー発生", u8"Error"};
const TLanguageText kScannerExceptionCaption = {u8"例外発生", u8"Exception"};
const TLanguageText kScannerException = {u8"TWAINドライバ内で、\n例外が発生しました",
                                         u8"An exception occurred\nin the TWAIN driver"};
// Shown when the source was enabled but had nothing ready.
const TLanguageText kScannerSkipped = {u8"処理をスキップしました", u8"The scan was skipped"};
const TLanguageText kScannerNoImageInfo = {u8"画像情報の取得に失敗しました", u8"Could not get the image information"};
// clang-format on

}  // namespace tavu
