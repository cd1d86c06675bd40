// The questions of the open front end, in both interface languages.
#pragma once

#include "support/language_text.h"

namespace tavu {

// "%0" is the user whose lock the document carries.
extern const TLanguageText kDocumentLockedQuestion;

}  // namespace tavu
