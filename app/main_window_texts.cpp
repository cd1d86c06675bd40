/*
 * Each constant pairs the Japanese wording with the English one, in that order.
 */
#include "app/main_window_texts.h"

namespace tavu {

// clang-format off
const TLanguageText kScriptRunItem = {u8"%0 の実行(&E)...", u8"&Execute %0..."};
// The bar parts the label shown from the pattern matched, so both languages need the same "*.lua"
// after it.
const TLanguageText kScriptFileFilter = {u8"Sorvelスクリプト(*.lua)|*.lua", u8"Sorvel Script (*.lua)|*.lua"};
const TLanguageText kScriptRunQuestion = {u8"選択したスクリプトを実行しますか？", u8"Run the selected script?"};

const TLanguageText kRecordingNotStarted = {u8"録画の初期化に失敗しました", u8"Could not start the recording"};
// The trailing space in both wordings separates the label from the load figure that follows it.
const TLanguageText kRecordingLoad = {u8"録画負荷 ", u8"Recording load "};
const TLanguageText kRecordingLimitReached = {u8"ファイルサイズの上限に達したので録画を終了します",
                                              u8"The file reached its size limit: the recording ends"};
const TLanguageText kRecordingNotWritten = {u8"録画ファイルを書き込めませんでした", u8"Could not write the recording file"};

const TLanguageText kSnapGuideDefaultName = {u8"未設定", u8"Untitled"};
// clang-format on

}  // namespace tavu
