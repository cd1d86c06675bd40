// The screen recording dialog's captions and list items, by component name.
#include "formats/images/form_movie_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormMovieTexts[] = {
    {"", u8"作業画面の録画", nullptr},
    {"GroupBox", u8"保存範囲", nullptr},
    {"LabelX", u8"X", nullptr},
    {"LabelY", u8"Y", nullptr},
    {"LabelWidth", u8"幅", nullptr},
    {"LabelHeight", u8"高さ", nullptr},
    {"ComboBoxSize", nullptr, u8"縮小せずに録画\n1/2倍で録画\n1/4倍で録画"},
    {"ComboBoxFps", nullptr, u8"30\n24\n20\n15\n10\n8\n5\n3\n1"},
    {"LabelFps", u8"fps", nullptr},
    {"CheckBoxActive", u8"アクティブ時のみ録画", nullptr},
};
const int kFormMovieTextCount = int(sizeof kFormMovieTexts / sizeof kFormMovieTexts[0]);
// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormMovieOwnEnglish[] = {
    {"", "Record the Work Screen"},
    {"CheckBoxActive", "Record only while active"},
    {"GroupBox", "Recorded Area"},
    {"LabelHeight", "Height"},
    {"LabelWidth", "Width"},
};
const int kFormMovieOwnEnglishCount = int(sizeof kFormMovieOwnEnglish / sizeof kFormMovieOwnEnglish[0]);
const TEnglishList kFormMovieOwnEnglishLists[] = {
    {"ComboBoxSize", "Record at full size\nRecord at 1/2\nRecord at 1/4"},
};
const int kFormMovieOwnEnglishListCount = int(sizeof kFormMovieOwnEnglishLists / sizeof kFormMovieOwnEnglishLists[0]);
// clang-format on

const TLanguageText kMovieStatusCursor = {u8"カーソル位置 (", u8"Cursor ("};
const TLanguageText kMovieStatusFrom = {u8"X,Y からの幅・高さ ( ", u8"Width, height from X,Y ( "};

}  // namespace tavu
