/*
 * Defines the message pairs, Japanese first and English second. The header must stay included: its
 * extern declarations give these constants external linkage, which const objects at namespace
 * scope otherwise lack.
 */
#include "commands/command_texts.h"

namespace tavu {

// clang-format off
const TLanguageText kClipboardWriteFailed = {u8"クリップボードに書き込めませんでした。", u8"Could not write to the clipboard."};
const TLanguageText kClipboardPictureUnreadable = {u8"クリップボードの画像を読み込めませんでした。",
                                                   u8"Could not read the picture on the clipboard."};
// The limit is written out in both languages, so changing it means editing both strings.
const TLanguageText kLayerLimitReached = {u8"これ以上レイヤーを追加できません（最大 256 枚）。",
                                          u8"No more layers can be added (256 at most)."};
const TLanguageText kObjectLimitReached = {u8"このレイヤーにはこれ以上オブジェクトを追加できません（最大 1024 個）。",
                                           u8"No more objects can be added to this layer (1024 at most)."};
const TLanguageText kPrintFailed = {u8"印刷できませんでした。", u8"Printing failed."};
const TLanguageText kLargeAreaQuestion = {u8"広範囲に処理しますが、よろしいですか？", u8"This works on a large area. Go on?"};
// clang-format on

}  // namespace tavu
