#include "panels/brushes/form_texture_property_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormTexturePropertyEnglish[] = {
    {"", "Paste Pattern"},
    {"GroupBox", "Option"},
    {"LabelDensity", "Dens"},
    {"LabelHue", "Hue"},
    {"LabelZoom", "Zoom"},
    {"LabelBai", "time(s)"},
    {"LabelAngle", "Angle"},
    {"CheckBox45", "45 deg each"},
    {"CheckBoxSelect", "Apply Selection to Preview"},
    {"ButtonReset", "Reset"},
    {"BitBtnOk", "Paste"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormTexturePropertyEnglishCount = int(sizeof kFormTexturePropertyEnglish / sizeof kFormTexturePropertyEnglish[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormTexturePropertyOwnEnglish[] = {
    {"LabelDeg", "deg"},
};
const int kFormTexturePropertyOwnEnglishCount = int(sizeof kFormTexturePropertyOwnEnglish / sizeof kFormTexturePropertyOwnEnglish[0]);
// clang-format on

const TLanguageText kPatternPasteLargeQuestion = {u8"広範囲に貼り付けますが、よろしいですか？",
                                                  u8"This pastes over a large area. Go on?"};

}  // namespace tavu
