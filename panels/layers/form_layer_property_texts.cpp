/*
 * Supplies the English captions and combo box items of the layer properties dialog as constant
 * tables keyed by component name. A list keeps its items in one string split by newlines, so their
 * order there is the order of the entries.
 */
#include "panels/layers/form_layer_property_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormLayerPropertyEnglish[] = {
    {"", "Layer Property"},
    {"LabelName", "Name"},
    {"LabelTrans", "Opaque"},
    {"LabelOp", "Operation"},
    {"LabelColor", "Color"},
    {"LabelImage", "Layer Image"},
    {"LabelHalftone", "Halftoning"},
    {"LabelLine", "Lines"},
    {"LabelAA", "AntiAliasing"},
    {"CheckBoxHalftone", "Apply"},
    {"CheckBoxDraft", "No Reference/Rasterize (for Draft)"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Counted here because the header declares the array without a size, so sizeof works only beside
// the initializer; these 13 rows give 13, and a new row is counted by itself.
const int kFormLayerPropertyEnglishCount = int(sizeof kFormLayerPropertyEnglish / sizeof kFormLayerPropertyEnglish[0]);
const TEnglishList kFormLayerPropertyEnglishLists[] = {
    {"ComboBoxAA", "Custom\nOn\nOff"},
    {"ComboBoxMode", "Normal\nMultiply\nAdd\nInverse", false},
};
const int kFormLayerPropertyEnglishListCount = int(sizeof kFormLayerPropertyEnglishLists / sizeof kFormLayerPropertyEnglishLists[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishList kFormLayerPropertyOwnEnglishLists[] = {
    {"ComboBoxHalftoneType", "Dot\nHorizontal Line\nVertical Line"},
};
const int kFormLayerPropertyOwnEnglishListCount = int(sizeof kFormLayerPropertyOwnEnglishLists / sizeof kFormLayerPropertyOwnEnglishLists[0]);
// clang-format on

}  // namespace tavu
