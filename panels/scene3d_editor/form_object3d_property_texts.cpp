// The 3D object property dialog's captions, by component name.
#include "panels/scene3d_editor/form_object3d_property_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormObject3DPropertyTexts[] = {
    {"", u8"オブジェクトのプロパティ", nullptr},
    {"LabelName", u8"名前", nullptr},
    {"LabelPos", u8"位置/XYZ", nullptr},
    {"LabelCm", u8"cm", nullptr},
    {"LabelColor", u8"カラー", nullptr},
    {"LabelR", u8"R : 255", nullptr},
    {"LabelG", u8"G : 255", nullptr},
    {"LabelB", u8"B : 255", nullptr},
};
// clang-format on
const int kFormObject3DPropertyTextCount =
    int(sizeof kFormObject3DPropertyTexts / sizeof kFormObject3DPropertyTexts[0]);

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObject3DPropertyOwnEnglish[] = {
    {"", "Object Property"},
    {"LabelColor", "Color"},
    {"LabelName", "Name"},
    {"LabelPos", "Position/XYZ"},
};
const int kFormObject3DPropertyOwnEnglishCount = int(sizeof kFormObject3DPropertyOwnEnglish / sizeof kFormObject3DPropertyOwnEnglish[0]);
// clang-format on

}  // namespace tavu
