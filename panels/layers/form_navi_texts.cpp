#include "panels/layers/form_navi_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormNaviEnglish[] = {
    {"", "Navigator"},
    {"ToolButtonZoomIn", "Zoom In", TEnglishProperty::Hint},
    {"ToolButtonZoomOut", "Zoom Out", TEnglishProperty::Hint},
    {"ToolButtonZoomDefault", "Clear Zoom", TEnglishProperty::Hint},
    {"ToolButtonLeft", "Rotate Left", TEnglishProperty::Hint},
    {"ToolButtonRight", "Rotate Right", TEnglishProperty::Hint},
    {"ToolButtonFlip", "Reverse", TEnglishProperty::Hint},
    {"ToolButtonDefault", "Clear Rotate/Reverse", TEnglishProperty::Hint},
};
// clang-format on
const int kFormNaviEnglishCount = int(sizeof kFormNaviEnglish / sizeof kFormNaviEnglish[0]);

}  // namespace tavu
