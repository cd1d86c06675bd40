/*
 * Defines the memory refusal sentences, each as a Japanese text followed by its English one.
 * Callers fill the placeholders by number, so both languages must give "%0" and "%1" the same
 * meaning, wherever the words put them.
 */
#include "support/memory_refusal_texts.h"

namespace tavu {

// clang-format off
const TLanguageText kPictureOverUseText = {
    u8"画像を開くには、%1に使えるメモリ (%0 MB) を超える量が必要です。",
    u8"Opening the picture needs more than %1 may take (%0 MB)."};
// The sentences about the program's room have no "%1", since their callers pass no name for a use.
const TLanguageText kPictureOverRoomText = {
    u8"画像を開くには、プログラムがまだ使えるメモリ (%0 MB) を超える量が必要です。",
    u8"Opening the picture needs more than the program can still have (%0 MB)."};
const TLanguageText kDocumentOverUseText = {
    u8"ドキュメントを開くには、%1に使えるメモリ (%0 MB) を超える量が必要です。",
    u8"Opening the document needs more than %1 may take (%0 MB)."};
const TLanguageText kDocumentOverRoomText = {
    u8"ドキュメントを開くには、プログラムがまだ使えるメモリ (%0 MB) を超える量が必要です。",
    u8"Opening the document needs more than the program can still have (%0 MB)."};
const TLanguageText kDocumentGrowthOverRoomText = {
    u8"ドキュメントに必要なメモリが、プログラムがまだ使える量 (%0 MB) を超えてしまいます。",
    u8"The document would need more than the program can still have (%0 MB)."};
const TLanguageText kXmlOverRoomText = {
    u8"XML を読み込むには、プログラムがまだ使えるメモリ (%0 MB) を超える量が必要です。",
    u8"Reading the XML needs more than the program can still have (%0 MB)."};
// The only sentence that offers a way out, by naming the formats that can still be saved.
const TLanguageText kExportOverRoomText = {
    u8"このファイルを書き出すには、プログラムがまだ使えるメモリ (%0 MB) を超える量が必要です。ドキュメントは、このプログラムの形式 (.svk / .svl) でなら保存できます。",
    u8"Writing this file needs more than the program can still have (%0 MB). The document can still be saved in the program's own format (.svk / .svl)."};
const TLanguageText kSaveOverRoomText = {
    u8"ドキュメントを保存するには、プログラムがまだ使えるメモリ (%0 MB) を超える量が必要です。",
    u8"Saving the document needs more than the program can still have (%0 MB)."};
// Here "%1" is an amount in MB, not the name of a use, so OpenRanOutText fills this sentence
// itself and doesn't go through MemoryRefusalText.
const TLanguageText kOpenRanOutText = {
    u8"読み込みの途中でメモリが足りなくなりました。読み込む前の見積もりは %0 MB、プログラムがまだ使えたメモリは %1 MB でした。",
    u8"The open ran out of memory part way. It was weighed at %0 MB, and the program could still have %1 MB."};
// clang-format on

}  // namespace tavu
