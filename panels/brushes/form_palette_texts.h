// The English texts of the palette window and of its palette name dialog.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormPaletteEnglish[];
extern const int kFormPaletteEnglishCount;
extern const TEnglishText kFormPalettePropEnglish[];
extern const int kFormPalettePropEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormPaletteOwnEnglish[];
extern const int kFormPaletteOwnEnglishCount;

// Messages of the palette windows.
extern const TLanguageText kPaletteBadChannel;
extern const TLanguageText kPaletteNotSaved;

}  // namespace tavu
