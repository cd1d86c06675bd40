/*
 * Holds the English captions and preset names of the comic guide dialog, keyed by component name,
 * and the bilingual message shown when a frame size is refused. Counts are computed from the
 * tables.
 */
#include "document_objects/form_object_comic_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObjectComicOwnEnglish[] = {
    {"", "Comic Guide Property"},
    {"CheckBoxOpen", "Two-page Spread"},
    {"LabelCut", "Bleed"},
    {"LabelInner", "Inner Frame"},
    {"LabelInnerHeight", "Height"},
    {"LabelInnerWidth", "Width"},
    {"LabelName", "Name"},
    {"LabelOpenOffset", "Spread Offset"},
    {"LabelOuter", "Trim Frame"},
    {"LabelOuterHeight", "Height"},
    {"LabelOuterWidth", "Width"},
    {"LabelTemplate", "Preset"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// The header declares the table without a size, so its length reaches other files only through
// this count.
const int kFormObjectComicOwnEnglishCount = int(sizeof kFormObjectComicOwnEnglish / sizeof kFormObjectComicOwnEnglish[0]);
// The four names must stay in the order of the preset table, because the dialog uses the item
// index to pick the sizes.
const TEnglishList kFormObjectComicOwnEnglishLists[] = {
    {"ComboBoxTemplate", "Contest\nDoujinshi\nContest (Spread)\nDoujinshi (Spread)"},
};
const int kFormObjectComicOwnEnglishListCount = int(sizeof kFormObjectComicOwnEnglishLists / sizeof kFormObjectComicOwnEnglishLists[0]);
// clang-format on

const TLanguageText kFormObjectComicBadSize = {u8"枠のサイズには 0 より大きい数を入力してください",
                                               u8"Enter a number above 0 for the frame sizes"};

}  // namespace tavu
