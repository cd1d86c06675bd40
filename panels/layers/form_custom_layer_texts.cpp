/*
 * Holds the dialog's English captions, keyed by the component names its constructor gives, so
 * renaming a control means renaming its row.
 */
#include "panels/layers/form_custom_layer_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormCustomLayerEnglish[] = {
    {"", "Custom Setting"},
    {"LabelUpdate", "Save Target"},
    {"LabelName", "Name"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormCustomLayerEnglishCount = int(sizeof kFormCustomLayerEnglish / sizeof kFormCustomLayerEnglish[0]);

// clang-format on

}  // namespace tavu
