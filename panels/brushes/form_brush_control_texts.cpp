#include "panels/brushes/form_brush_control_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormBrushControlEnglish[] = {
    {"", "Brush Control"},
};
const int kFormBrushControlEnglishCount = int(sizeof kFormBrushControlEnglish / sizeof kFormBrushControlEnglish[0]);

// clang-format on

}  // namespace tavu
