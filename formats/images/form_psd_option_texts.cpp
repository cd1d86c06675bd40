// The PSD save options dialog's captions and list items, by component name.
#include "formats/images/form_psd_option_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormPsdOptionTexts[] = {
    {"", u8"PSD保存オプション", nullptr},
    {"CheckBoxCompress", u8"圧縮 (PackBits)", nullptr},
    {"CheckBoxCombine", u8"レイヤーを統合した状態で保存", nullptr},
    {"LabelDepth", u8"色深度", nullptr},
    {"ComboBoxBpp", nullptr, u8"32bpp (カラー)\n8bpp (グレースケール)"},
    {"CheckBoxColor", u8"レイヤーカラーを黒か白に強制する", nullptr},
    {"CheckBoxHalftone", u8"ハーフトーン情報を無視する", nullptr},
};
// Counted beside the definition, where the array's bound is known; 7 rows now, the first for the
// form itself.
const int kFormPsdOptionTextCount = int(sizeof kFormPsdOptionTexts / sizeof kFormPsdOptionTexts[0]);

// Found by component name, so the order is free. The depth list's items are kept apart, in
// kFormPsdOptionEnglishDepths.
const TEnglishText kFormPsdOptionEnglish[] = {
    {"", "PSD Option"},
    {"LabelDepth", "Color Depth"},
    {"CheckBoxColor", "Force LayerColor to Black/White"},
    {"CheckBoxHalftone", "Ignore halftone info"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
    {"CheckBoxCompress", "Compress (PackBits)"},
    {"CheckBoxCombine", "Combine Layers"},
};
const int kFormPsdOptionEnglishCount = int(sizeof kFormPsdOptionEnglish / sizeof kFormPsdOptionEnglish[0]);
// The order carries meaning: UpdateControls and Choices take index 1 as 8-bit grey, so both
// languages must list the depths alike.
const char* const kFormPsdOptionEnglishDepths[2] = {"32bpp (Color)", "8bpp (Grayscale)"};
// clang-format on

}  // namespace tavu
