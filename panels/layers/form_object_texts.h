// The English texts of the object window, by component name. Its caption is emptied; the window
// names the active layer's kind again when it is next drawn while visible.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormObjectEnglish[];
extern const int kFormObjectEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormObjectOwnEnglish[];
extern const int kFormObjectOwnEnglishCount;

// Followed by a blank line and the path of the picture that did not load.
extern const TLanguageText kObjectImageNotRead;

}  // namespace tavu
