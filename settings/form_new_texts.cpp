/*
 * Holds the new-image dialog's texts as tables keyed by component name: the Japanese captions and
 * list items, their English counterparts, and a hint for the colour box. The items of a list are
 * one string parted by line breaks, so their order in the string is the order of the list. The
 * header must be included here: a const object at namespace scope is private to its file unless an
 * extern declaration comes first.
 */
#include "settings/form_new_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormNewTexts[] = {
    {"", u8"画像の新規作成", nullptr},
    {"TabSheetSize", u8"サイズ指定", nullptr},
    {"TabSheetTemplate", u8"テンプレートから", nullptr},
    {"LabelWidth", u8"幅", nullptr},
    {"LabelHeight", u8"高さ", nullptr},
    {"ComboBoxX", nullptr, u8"pixel\ncm\ninch"},
    {"ComboBoxY", nullptr, u8"pixel\ncm\ninch"},
    {"LabelType", u8"定型", nullptr},
    {"LabelReso", u8"解像度", nullptr},
    {"Label4", u8"dpi", nullptr},
    {"ComboBoxDpi", u8"600", u8"1200\n720\n600\n350\n300\n150\n96"},
    {"LabelLayer", u8"レイヤー", nullptr},
    {"ComboBoxLayer", nullptr, u8"1bpp (モノクロ)\n8bpp (グレースケール)\n32bpp (カラー)\nVector"},
    {"LabelBG", u8"背景", nullptr},
    {"ComboBoxAlpha", nullptr, u8"透明\nカラー指定"},
    {"LabelPreview", u8"プレビュー", nullptr},
    {"LabelStyle", u8"最近使ったスタイル", nullptr},
    {"ButtonDelete", u8"スタイルの削除", nullptr},
    {"LabelPreview2", u8"プレビュー", nullptr},
    {"LabelTemplateFile", u8"テンプレートファイル", nullptr},
    {"ButtonTemplate", u8"テンプレートフォルダを開く", nullptr},
};
// Counted here, where the array's length is known; the header declares the array without one, so
// sizeof would not compile there. A row can be added without touching the count.
const int kFormNewTextCount = int(sizeof kFormNewTexts / sizeof kFormNewTexts[0]);

const char8_t* const kFormNewTemplateHint =
    u8"テンプレートフォルダに置いたsvk形式のファイルを元に、新規作成します";
// clang-format on

// clang-format off
const TEnglishText kFormNewEnglish[] = {
    {"", "New Document"},
    {"TabSheetSize", "Size"},
    {"TabSheetTemplate", "Template"},
    {"LabelWidth", "Width"},
    {"LabelHeight", "Height"},
    {"LabelType", "Format"},
    {"LabelLayer", "Layer"},
    {"LabelReso", "Reso"},
    {"LabelBG", "BG"},
    {"LabelPreview", "Preview"},
    {"LabelStyle", "Style"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
    {"ButtonDelete", "Delete Style"},
    {"LabelPreview2", "Preview"},
    {"LabelTemplateFile", "Template Files"},
    {"ButtonTemplate", "Open Template Folder"},
};
const int kFormNewEnglishCount = int(sizeof kFormNewEnglish / sizeof kFormNewEnglish[0]);
// Entries keep the order of the Japanese rows, because a choice is told by its position: in
// ComboBoxLayer 0 is 1bpp and 3 is Vector, the numbering of TNewImageRequest::layerKind.
const TEnglishList kFormNewEnglishLists[] = {
    {"ComboBoxAlpha", "Transparent\nColor"},
    {"ComboBoxLayer", "1bpp (Monochrome)\n8bpp (Grayscale)\n32bpp (Color)\nVector"},
};
const int kFormNewEnglishListCount = int(sizeof kFormNewEnglishLists / sizeof kFormNewEnglishLists[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormNewOwnEnglish[] = {
    {"PaintBoxColor", "Click to choose the color", TEnglishProperty::Hint},
};
const int kFormNewOwnEnglishCount = int(sizeof kFormNewOwnEnglish / sizeof kFormNewOwnEnglish[0]);
// clang-format on

}  // namespace tavu
