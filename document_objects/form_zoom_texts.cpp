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

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormZoomOwnEnglish[] = {
    {"", "Zoom"},
    {"LabelX", "Horizontal"},
    {"LabelY", "Vertical"},
};
const int kFormZoomOwnEnglishCount = int(sizeof kFormZoomOwnEnglish / sizeof kFormZoomOwnEnglish[0]);
// clang-format on

}  // namespace tavu
