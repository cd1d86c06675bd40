#include "document_objects/form_object_property_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormObjectPropertyEnglish[] = {
    {"LabelName", "Name"},
    {"LabelOpaque", "Opaque"},
    {"LabelColor", "Color"},
    {"CheckBoxAA", "AntiAliasing"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormObjectPropertyEnglishCount = int(sizeof kFormObjectPropertyEnglish / sizeof kFormObjectPropertyEnglish[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObjectPropertyOwnEnglish[] = {
    {"", "Object Property"},
    {"CheckBoxRound", "Round"},
    {"GroupBox", "Shape"},
    {"LabelFillRoundRate", "Curvature"},
    {"LabelLineWidth", "Line Width"},
};
const int kFormObjectPropertyOwnEnglishCount = int(sizeof kFormObjectPropertyOwnEnglish / sizeof kFormObjectPropertyOwnEnglish[0]);
// clang-format on

}  // namespace tavu
