// The messages the editing commands show, in both interface languages.
#pragma once

#include "support/language_text.h"

namespace tavu {

extern const TLanguageText kClipboardWriteFailed;
// Followed by a blank line and the reader's reason.
extern const TLanguageText kClipboardPictureUnreadable;
extern const TLanguageText kLayerLimitReached;
extern const TLanguageText kObjectLimitReached;
extern const TLanguageText kPrintFailed;
// Followed by the size of the area in pixels.
extern const TLanguageText kLargeAreaQuestion;

}  // namespace tavu
