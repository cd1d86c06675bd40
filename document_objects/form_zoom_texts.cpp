#include "document_objects/form_zoom_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormZoomEnglish[] = {
    {"CheckBox", "Keep Aspect"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormZoomEnglishCount = int(sizeof kFormZoomEnglish / sizeof kFormZoomEnglish[0]);

// clang-format on

}  // namespace tavu
