// The texts of the open dialog's preview area, in both interface languages: the area belongs to no
// form of the program, so it takes the language in force when the dialog is made.
#pragma once

#include "support/language_text.h"

namespace tavu {

extern const TLanguageText kOpenPreviewCheck;
// "画像サイズ : " then width, " * ", height and " pixel".
extern const TLanguageText kOpenPreviewSizePrefix;
extern const char kOpenPreviewSizeTimes[];
extern const char kOpenPreviewSizeUnit[];

}  // namespace tavu
