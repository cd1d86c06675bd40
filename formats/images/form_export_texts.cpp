// The export settings dialog's caption and control texts.
#include "formats/images/form_export_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormExportTexts[] = {
    {"", u8"エクスポート設定", nullptr},
    {"CheckBoxAlpha", u8"透過情報の保存 (PNG/TGA形式)", nullptr},
    {"LabelJpeg", u8"JPEG品質", nullptr},
    {"LabelJpegValue", u8"80%", nullptr},
};
// clang-format on
const int kFormExportTextCount = int(sizeof(kFormExportTexts) / sizeof(kFormExportTexts[0]));

// clang-format off
// clang-format off
const TEnglishText kFormExportEnglish[] = {
    {"", "Export Option"},
    {"CheckBoxAlpha", "Keep Transparency (TGA/PNG)"},
    {"LabelJpeg", "JPEG Quality"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormExportEnglishCount = int(sizeof kFormExportEnglish / sizeof kFormExportEnglish[0]);

// clang-format on

}  // namespace tavu
