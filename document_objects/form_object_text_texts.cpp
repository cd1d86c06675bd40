// The text object dialog's captions, initial texts and list items, by component name.
#include "document_objects/form_object_text_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormObjectTextTexts[] = {
    {"", u8"テキストオブジェクト", nullptr},
    {"LabelFont", u8"フォント名", nullptr},
    {"SpeedButton", u8">>", nullptr},
    {"LabelSize", u8"サイズ", nullptr},
    {"ComboBoxSize", u8"10", u8"3\n6\n8\n9\n10\n11\n12\n14\n18\n24\n30\n36\n48\n60\n72"},
    {"LabelUnit", u8"単位", nullptr},
    {"ComboBoxUnit", nullptr, u8"pt\npixel"},
    {"CheckBoxBold", u8"太字", nullptr},
    {"CheckBoxItalic", u8"イタリック", nullptr},
    {"CheckBoxUnder", u8"下線", nullptr},
    {"CheckBoxStrike", u8"打ち消し", nullptr},
    {"CheckBoxAA", u8"AntiAliasing", nullptr},
    {"CheckBoxColumn", u8"縦書き", nullptr},
    {"CheckBoxEdge", u8"ふち取り", nullptr},
    {"LabelColor", u8"文字色", nullptr},
    {"LabelCharMargin", u8"字間", nullptr},
    {"ComboBoxCharMargin", u8"0", u8"0\n1\n2\n3\n4\n5"},
    {"LabelLineMargin", u8"行間", nullptr},
    {"ComboBoxLineMargin", u8"0", u8"0\n1\n2\n3\n4\n5\n6\n7\n8"},
    {"LabelAlign", u8"文字揃え", nullptr},
    {"ComboBoxAlign", nullptr, u8"左揃え\n中央揃え\n右揃え"},
    {"LabelRot", u8"回転", nullptr},
    {"EditRot", u8"0", nullptr},
    {"LabelDeg", u8"度", nullptr},
    {"CheckBoxPreview", u8"プレビュー", nullptr},
    {"LabelEdgeColor", u8"ふち色", nullptr},
    {"LabelEdgeWidth", u8"ふち幅", nullptr},
    {"EditEdge", u8"1", nullptr},
    {"Label3", u8"pixel", nullptr},
};

// Rows name only the controls whose text changes, so SpeedButton, the size list, the number fields
// and Label3 have no row and nothing here touches them. BitBtnOk and BitBtnCancel are the reverse:
// they have a row here and none in the Japanese table. With 22 rows against 29, and LabelColor
// placed after the margin labels, the two tables can be paired by component name but not by index.
const TFormTextRow kFormObjectTextEnglishTexts[] = {
    {"", u8"Text Object", nullptr},
    {"LabelFont", u8"Font", nullptr},
    {"LabelSize", u8"Size", nullptr},
    {"LabelUnit", u8"Unit", nullptr},
    {"CheckBoxBold", u8"Bold", nullptr},
    {"CheckBoxItalic", u8"Italic", nullptr},
    {"CheckBoxUnder", u8"Under", nullptr},
    {"CheckBoxStrike", u8"Strike", nullptr},
    {"CheckBoxAA", u8"AA", nullptr},
    {"CheckBoxColumn", u8"Column", nullptr},
    {"LabelCharMargin", u8"CharM", nullptr},
    {"LabelLineMargin", u8"LineM", nullptr},
    {"LabelColor", u8"Color", nullptr},
    {"LabelAlign", u8"Text Align", nullptr},
    {"BitBtnOk", u8"OK", nullptr},
    {"BitBtnCancel", u8"Cancel", nullptr},
    {"CheckBoxPreview", u8"Preview", nullptr},
    {"CheckBoxEdge", u8"Bordering", nullptr},
    {"LabelEdgeColor", u8"B-Color", nullptr},
    {"LabelEdgeWidth", u8"B-Width", nullptr},
    {"LabelRot", u8"Rotate", nullptr},
    {"LabelDeg", u8"deg", nullptr},
};
// clang-format on
const int kFormObjectTextTextCount = int(sizeof(kFormObjectTextTexts) / sizeof(kFormObjectTextTexts[0]));
// The header declares the array without a bound, so sizeof works only here, where the initializer
// is visible. Dividing by the size of one row keeps the count right when rows are added or
// removed.
const int kFormObjectTextEnglishTextCount =
    int(sizeof(kFormObjectTextEnglishTexts) / sizeof(kFormObjectTextEnglishTexts[0]));

// Keeps the order of the Japanese ComboBoxAlign row, left, centre, right, so item index 1 is
// centred in either language.
const char8_t* const kFormObjectTextEnglishAlignItems = u8"Left\nCenter\nRight";

// The limit of 512 is written out in both strings, so changing it means editing each of them.
const TLanguageText kFormObjectTextSizeWarning = {u8"最大文字サイズ(512px) を越えています",
                                                  u8"Larger than the largest text size (512px)"};

}  // namespace tavu
