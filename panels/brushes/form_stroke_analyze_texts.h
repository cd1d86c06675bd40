// English texts of the window, by component name, for the interface-language switch.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

// English texts beyond the published tables.
extern const TEnglishText kFormStrokeAnalyzeOwnEnglish[];
extern const int kFormStrokeAnalyzeOwnEnglishCount;

// Between a stroke's number and its count of points in the list.
extern const TLanguageText kStrokePointCount;

}  // namespace tavu
