/*
 * Holds the level dialog's Japanese and English strings as constant tables keyed by component
 * name, each followed by its row count so that a reader given a bare pointer knows where to stop.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterLevelTexts[] = {
    {"", u8"レベル補正", nullptr},
    {"LabelInput", u8"入力", nullptr},
    {"LabelOutput", u8"出力", nullptr},
    {"LabelGamma", u8"ガンマ : ", nullptr},
    {"LabelHistogram", u8"ヒストグラム表示", nullptr},
    {"ComboBoxHist", nullptr, u8"デフォルト\nRGB"},
    {"EditLow", u8"0", nullptr},
    {"EditMid", u8"128", nullptr},
    {"EditHigh", u8"255", nullptr},
    {"EditLow2", u8"0", nullptr},
    {"EditHigh2", u8"255", nullptr},
};
// The whole table's bytes over one row's, 11 here, so the count follows when a row is added or
// removed.
const int kFormFilterLevelTextCount = int(sizeof kFormFilterLevelTexts / sizeof kFormFilterLevelTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterLevelEnglish[] = {
    {"", "Level Correction"},
    {"LabelInput", "Input"},
    {"LabelOutput", "Output"},
    {"LabelHistogram", "Histogram View"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterLevelEnglishCount = int(sizeof kFormFilterLevelEnglish / sizeof kFormFilterLevelEnglish[0]);
// Items share one string, parted by line breaks, in the same order as the Japanese row.
const TEnglishList kFormFilterLevelEnglishLists[] = {
    {"ComboBoxHist", "Default\nRGB"},
};
const int kFormFilterLevelEnglishListCount = int(sizeof kFormFilterLevelEnglishLists / sizeof kFormFilterLevelEnglishLists[0]);

// clang-format on

}  // namespace tavu
