// The batch PSD export window's captions, by component name, and its messages.
#include "app/form_sleep_psd_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormSleepPsdTexts[] = {
    {"", u8"PSD連続出力", nullptr},
    {"ButtonClear", u8"クリア", nullptr},
    {"BitBtnExport", u8"出力", nullptr},
};
// The header declares the array without a size, so the count can be taken only here, where the
// rows are known.
const int kFormSleepPsdTextCount = int(sizeof kFormSleepPsdTexts / sizeof kFormSleepPsdTexts[0]);

// Kept as UTF-8; the window converts it to Shift-JIS before the status bar gets it.
const char8_t* const kFormSleepPsdDropHint = u8"*.svk/*.svlファイルをドロップしてください";

// The empty name stands for the window itself. The status bar's row names the property it
// replaces.
const TEnglishText kFormSleepPsdEnglish[] = {
    {"", "Serial PSD Export"},
    {"ButtonClear", "Clear"},
    {"BitBtnExport", "Export"},
    {"StatusBar", "Drop *.svk/*.svl files", TEnglishProperty::StatusText},
};
const int kFormSleepPsdEnglishCount = int(sizeof kFormSleepPsdEnglish / sizeof kFormSleepPsdEnglish[0]);

// Heads the one message box shown after an export; the failed paths follow, each with its reason
// if there is one.
const TLanguageText kSleepPsdNotWritten = {u8"次のファイルは出力されませんでした。", u8"These files were not exported."};
const TLanguageText kSleepPsdNotLoaded = {u8"ドキュメントを読み込めませんでした。", u8"The document could not be read."};
const TLanguageText kSleepPsdSameName = {u8"同じ名前のファイルをこの出力で書き出し済みです。",
                                         u8"A file of this name was already written by this export."};
// clang-format on

}  // namespace tavu
