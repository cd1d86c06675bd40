/*
 * Holds the mosaic dialog's Japanese and English strings as constant tables keyed by component
 * name, with the row counts computed from the tables themselves.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterMosaicTexts[] = {
    {"", u8"モザイク", nullptr},
    {"LabelWidth", u8"幅", nullptr},
    {"EditX", u8"2", nullptr},
    {"LabelUnitX", u8"pixel", nullptr},
    {"LabelHeight", u8"高さ", nullptr},
    {"EditY", u8"2", nullptr},
    {"LabelUnitY", u8"pixel", nullptr},
    {"CheckBoxSync", u8"幅と高さを一致", nullptr},
    {"LabelMask", u8"マスク", nullptr},
    {"ComboBoxType", nullptr, u8"形状を優先\n標準処理"},
    {"CheckBoxPreview", u8"プレビュー(&P)", nullptr},
};
const int kFormFilterMosaicTextCount = int(sizeof kFormFilterMosaicTexts / sizeof kFormFilterMosaicTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterMosaicEnglish[] = {
    {"", "Mosaic"},
    {"LabelWidth", "Width"},
    {"LabelHeight", "Height"},
    {"LabelMask", "Mask"},
    {"CheckBoxPreview", "Preview"},
    {"CheckBoxSync", "Sync Pixel"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterMosaicEnglishCount = int(sizeof kFormFilterMosaicEnglish / sizeof kFormFilterMosaicEnglish[0]);
// The item order is a contract with the code: the constructor selects index 1 and Run hands the
// index to the kernels, so both languages must list shape priority first and the standard mode
// second.
const TEnglishList kFormFilterMosaicEnglishLists[] = {
    {"ComboBoxType", "Priority to Shape\nStandard"},
};
const int kFormFilterMosaicEnglishListCount = int(sizeof kFormFilterMosaicEnglishLists / sizeof kFormFilterMosaicEnglishLists[0]);

// clang-format on

}  // namespace tavu
