/*
 * Holds the words of the colour balance dialog in Japanese and English as tables keyed by control
 * name, each with a row count beside it.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterBalanceTexts[] = {
    {"", u8"カラーバランス", nullptr},
    {"LabelCyan", u8"シアン", nullptr},
    {"LabelRed", u8"レッド", nullptr},
    {"LabelMazenda", u8"マゼンダ", nullptr},
    {"LabelGreen", u8"グリーン", nullptr},
    {"LabelYellow", u8"イエロー", nullptr},
    {"LabelBlue", u8"ブルー", nullptr},
    {"CheckBox", u8"多チャンネル操作", nullptr},
    {"ComboBoxType", nullptr, u8"合成\n加算\n減算"},
    {"ButtonReset", u8"リセット", nullptr},
};
// The count comes from the array size, ten rows here, so adding or removing a row needs no second
// edit.
const int kFormFilterBalanceTextCount = int(sizeof kFormFilterBalanceTexts / sizeof kFormFilterBalanceTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterBalanceEnglish[] = {
    {"", "Color Balance"},
    {"LabelCyan", "Cyan"},
    {"LabelMazenda", "Mazenda"},
    {"LabelYellow", "Yellow"},
    {"LabelRed", "Red"},
    {"LabelGreen", "Green"},
    {"LabelBlue", "Blue"},
    {"CheckBox", "Many Channel"},
    {"ButtonReset", "Reset"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterBalanceEnglishCount = int(sizeof kFormFilterBalanceEnglish / sizeof kFormFilterBalanceEnglish[0]);
// The mix types keep the same order in both languages, so an item index means the same type
// whichever list is loaded.
const TEnglishList kFormFilterBalanceEnglishLists[] = {
    {"ComboBoxType", "Mix\nAdd\nSub"},
};
const int kFormFilterBalanceEnglishListCount = int(sizeof kFormFilterBalanceEnglishLists / sizeof kFormFilterBalanceEnglishLists[0]);

// clang-format on

}  // namespace tavu
