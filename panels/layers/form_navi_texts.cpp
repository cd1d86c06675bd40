#include "panels/layers/form_navi_texts.h"

namespace tavu {

namespace {
constexpr TEnglishProperty kHint = TEnglishProperty::Hint;
}

// clang-format off
const TEnglishText kFormNaviEnglish[] = {
    {"", "Navigator"},
    {"ToolButtonZoomIn", "Zoom In", kHint},
    {"ToolButtonZoomOut", "Zoom Out", kHint},
    {"ToolButtonZoomDefault", "Clear Zoom", kHint},
    {"ToolButtonLeft", "Rotate Left", kHint},
    {"ToolButtonRight", "Rotate Right", kHint},
    {"ToolButtonFlip", "Reverse", kHint},
    {"ToolButtonDefault", "Clear Rotate/Reverse", kHint},
};
// clang-format on
const int kFormNaviEnglishCount = int(sizeof kFormNaviEnglish / sizeof kFormNaviEnglish[0]);

}  // namespace tavu
