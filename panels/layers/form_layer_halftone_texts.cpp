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

}  // namespace tavu
