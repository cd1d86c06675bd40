// The print options dialog's captions and list items, by component name.
#include "formats/images/form_print_out_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormPrintOutTexts[] = {
    {"", u8"印刷オプション", nullptr},
    {"LabelName", u8"プリンタ名", nullptr},
    {"LabelPrinterName", u8"", nullptr},
    {"LabelReso", u8"用紙解像度", nullptr},
    {"LabelDpi", u8"", nullptr},
    {"LabelSize", u8"用紙サイズ", nullptr},
    {"LabelPaperWidth", u8"幅", nullptr},
    {"LabelPaperHeight", u8"高さ", nullptr},
    {"LabelPaperX", u8"", nullptr},
    {"LabelPaperY", u8"", nullptr},
    {"LabelMargin", u8"マージン", nullptr},
    {"LabelMarginWidth", u8"幅", nullptr},
    {"LabelMarginHeight", u8"高さ", nullptr},
    {"LabelMarginX", u8"", nullptr},
    {"LabelMarginY", u8"", nullptr},
    {"LabelNum", u8"印刷部数", nullptr},
    {"EditNum", u8"1", nullptr},
    {"LabelPos", u8"印刷位置", nullptr},
    {"ComboBoxPos", nullptr, u8"左上\n中央"},
};
// Taken here because the header declares the array without a bound, so sizeof works only beside
// the definition. It follows any added or removed row, now 19.
const int kFormPrintOutTextCount = int(sizeof kFormPrintOutTexts / sizeof kFormPrintOutTexts[0]);

// Rows are matched by component name, so their order may differ from the table above. ComboBoxPos
// has no row, its items stand in kFormPrintOutEnglishPositions.
const TEnglishText kFormPrintOutEnglish[] = {
    {"", "Print Option"},
    {"LabelName", "Printer"},
    {"LabelReso", "Resolution"},
    {"LabelSize", "Size"},
    {"LabelMargin", "Margin"},
    {"LabelNum", "Copies"},
    {"LabelPos", "Position"},
    {"LabelPaperWidth", "Width"},
    {"LabelPaperHeight", "Height"},
    {"LabelMarginWidth", "Width"},
    {"LabelMarginHeight", "Height"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormPrintOutEnglishCount = int(sizeof kFormPrintOutEnglish / sizeof kFormPrintOutEnglish[0]);
// Must keep the order of ComboBoxPos's Japanese items: index 0 is top left and index 1 centred in
// both languages.
const char* const kFormPrintOutEnglishPositions[2] = {"Top Left", "Center"};

// Held as UTF-8; the dialog's test expects the box to show it converted with Utf8ToSjis.
const char8_t kNoPrinterMessage[] = u8"プリンタが取得できませんでした";
// clang-format on

}  // namespace tavu
