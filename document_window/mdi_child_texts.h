// English texts of the window, by component name, for the interface-language switch.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

// English texts beyond the published tables.
extern const TEnglishText kMDIChildOwnEnglish[];
extern const int kMDIChildOwnEnglishCount;

// Followed by a blank line and the size the picture needs.
extern const TLanguageText kRasterizeNoMemory;

}  // namespace tavu
