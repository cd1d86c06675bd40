// The messages of the pattern library's commands, in both interface languages.
#pragma once

#include "support/language_text.h"

namespace tavu {

extern const TLanguageText kPatternAddFailed;
extern const TLanguageText kPatternDeleteFailed;
extern const TLanguageText kPatternBadName;
extern const TLanguageText kPatternNameTaken;
extern const TLanguageText kPatternRenameFailed;
extern const TLanguageText kPatternTargetTaken;
extern const TLanguageText kPatternMoveFailed;

}  // namespace tavu
