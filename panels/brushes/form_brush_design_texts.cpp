/*
 * Supplies the dialog's texts in two forms. The tables pair control names with their English
 * captions and list items, while the single texts hold Japanese and English side by side and are
 * chosen when shown.
 */
#include "panels/brushes/form_brush_design_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormBrushDesignEnglish[] = {
    {"", "Brush Design"},
    {"LabelName", "Name"},
    {"LabelStyle", "Style"},
    {"LabelSize", "Size"},
    {"LabelMin", "Min Width"},
    {"LabelAlpha", "Opaque"},
    {"LabelPressure", "Pressure Control"},
    {"CheckBoxPressSize", "Press Width"},
    {"CheckBoxPressTrans", "Press Opaque"},
    {"CheckBoxSoft", "Soft Edge"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormBrushDesignEnglishCount = int(sizeof kFormBrushDesignEnglish / sizeof kFormBrushDesignEnglish[0]);
// Items are separated by line breaks and follow the order of kStyles, since the code works with
// their positions.
const TEnglishList kFormBrushDesignEnglishLists[] = {
    {"ComboBoxType", "Pen\nEraser\nWatercolor\nAirBrush\nEdge\nRound\nBlur\nProgram\nBitmap"},
};
const int kFormBrushDesignEnglishListCount = int(sizeof kFormBrushDesignEnglishLists / sizeof kFormBrushDesignEnglishLists[0]);

// clang-format on

const TLanguageText kBrushDesignNoFile = {u8"ファイルが読み込まれていません", u8"No file is loaded"};
// Ends in an open bracket on purpose: SetBrush adds the file name and the closing one.
const TLanguageText kBrushDesignFileMissing = {u8"ファイルが存在しません [", u8"The file does not exist ["};
const TLanguageText kBrushDesignCopyFailed = {u8"ファイルをコピーできませんでした",
                                              u8"Could not copy the file"};
// The part before the bar is shown to the user; the part after it selects the files.
const TLanguageText kBrushScriptFilter = {u8"ブラシスクリプト (*.bs)|*.bs", u8"Brush Script (*.bs)|*.bs"};
const TLanguageText kBrushPictureFilter = {u8"ブラシ画像|*.bmp;*.png;*.jpg;*.jpeg",
                                           u8"Brush Picture|*.bmp;*.png;*.jpg;*.jpeg"};
const TLanguageText kBrushScriptBroken = {u8"正しく動作しないスクリプトです", u8"This script does not work"};
const TLanguageText kBrushReplaceQuestion = {u8"上書きしますか？", u8"Replace the file?"};

}  // namespace tavu
