// The scanner's error messages, in both interface languages.
#pragma once

#include "support/language_text.h"

namespace tavu {

// Captions of the two kinds of box.
extern const TLanguageText kScannerErrorCaption;
extern const TLanguageText kScannerExceptionCaption;
extern const TLanguageText kScannerException;
extern const TLanguageText kScannerSkipped;
extern const TLanguageText kScannerNoImageInfo;

}  // namespace tavu
