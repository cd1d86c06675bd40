#include "panels/layers/form_layer_halftone_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormLayerHalftoneEnglish[] = {
    {"", "Halftone Setting"},
    {"LabelHalftone", "Halftoning"},
    {"CheckBoxHalftone", "Apply"},
    {"LabelLine", "Lines"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormLayerHalftoneEnglishCount = int(sizeof kFormLayerHalftoneEnglish / sizeof kFormLayerHalftoneEnglish[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishList kFormLayerHalftoneOwnEnglishLists[] = {
    {"ComboBoxHalftoneType", "Dot\nHorizontal Line\nVertical Line"},
};
const int kFormLayerHalftoneOwnEnglishListCount = int(sizeof kFormLayerHalftoneOwnEnglishLists / sizeof kFormLayerHalftoneOwnEnglishLists[0]);

const TEnglishText kFormLayerSelectOwnEnglish[] = {
    {"", "Select Active Layer"},
};
const int kFormLayerSelectOwnEnglishCount = int(sizeof kFormLayerSelectOwnEnglish / sizeof kFormLayerSelectOwnEnglish[0]);
// clang-format on

}  // namespace tavu
