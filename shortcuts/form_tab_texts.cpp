// The Tab-key dialog's captions, by component name.
#include "shortcuts/form_tab_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormTabTexts[] = {
    {"", u8"Tabキー設定", nullptr},
    {"GroupBox", u8"隠すウィンドウ", nullptr},
    {"CheckBoxNavi", u8"ナビゲータ", nullptr},
    {"CheckBoxLayer", u8"レイヤー", nullptr},
    {"CheckBoxObject", u8"オブジェクト/レイヤー情報", nullptr},
    {"CheckBoxBrush", u8"ブラシ", nullptr},
    {"CheckBoxBrushControl", u8"ブラシコントロール", nullptr},
    {"CheckBoxColor", u8"カラー", nullptr},
    {"CheckBoxPalette", u8"パレット", nullptr},
    {"CheckBoxToolbar", u8"ツール", nullptr},
    {"CheckBoxControl", u8"ツールオプション", nullptr},
    {"CheckBoxAlign", u8"スナップ", nullptr},
};
// clang-format on

const int kFormTabTextCount = int(sizeof kFormTabTexts / sizeof kFormTabTexts[0]);

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormTabOwnEnglish[] = {
    {"", "Tab Key Setting"},
    {"CheckBoxAlign", "Snap"},
    {"CheckBoxBrush", "Brush"},
    {"CheckBoxBrushControl", "Brush Control"},
    {"CheckBoxColor", "Color"},
    {"CheckBoxControl", "Tool Option"},
    {"CheckBoxLayer", "Layer"},
    {"CheckBoxNavi", "Navigator"},
    {"CheckBoxObject", "Object/Layer Info"},
    {"CheckBoxPalette", "Palette"},
    {"CheckBoxToolbar", "Tool"},
    {"GroupBox", "Windows to Hide"},
};
const int kFormTabOwnEnglishCount = int(sizeof kFormTabOwnEnglish / sizeof kFormTabOwnEnglish[0]);
// clang-format on

}  // namespace tavu
