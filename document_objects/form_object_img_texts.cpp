// The image object dialog's captions, initial texts and list items, by component name.
#include "document_objects/form_object_img_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormObjectImgTexts[] = {
    {"", u8"画像オブジェクトのプロパティ", nullptr},
    {"Label1", u8"名前", nullptr},
    {"Label2", u8"不透明度", nullptr},
    {"LabelAlpha", u8"100%", nullptr},
    {"Label3", u8"解像度", nullptr},
    {"ComboBoxDpi", u8"150", u8"75\n150\n300\n600"},
    {"Label4", u8"dpi", nullptr},
    {"Label5", u8"拡大率", nullptr},
    {"Label6", u8"%", nullptr},
    {"LabelRepeat", u8"繰り返し", nullptr},
    {"Label7", u8"X", nullptr},
    {"Label8", u8"Y", nullptr},
};
// clang-format on
const int kFormObjectImgTextCount = int(sizeof(kFormObjectImgTexts) / sizeof(kFormObjectImgTexts[0]));

const TLanguageText kFormObjectImgBadDpi = {u8"解像度は 1 から 10000 dpi の範囲で入力してください。",
                                            u8"Enter a resolution from 1 to 10000 dpi."};

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObjectImgOwnEnglish[] = {
    {"", "Image Object Property"},
    {"Label1", "Name"},
    {"Label2", "Opacity"},
    {"Label3", "Resolution"},
    {"Label5", "Zoom"},
    {"LabelRepeat", "Repeat"},
};
const int kFormObjectImgOwnEnglishCount = int(sizeof kFormObjectImgOwnEnglish / sizeof kFormObjectImgOwnEnglish[0]);
// clang-format on

}  // namespace tavu
