// The English texts of the layer window, by component name.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormLayerEnglish[];
extern const int kFormLayerEnglishCount;

// The questions of the Convert menu, in the order of its six items; "%0" is the layer's name.
extern const TLanguageText kConvert1bppQuestion;
extern const TLanguageText kConvert8bppQuestion;
extern const TLanguageText kConvert32bppQuestion;
extern const TLanguageText kConvertHalftoneQuestion;
extern const TLanguageText kConvertAlphaQuestion;
extern const TLanguageText kConvertBrightQuestion;

extern const TLanguageText kConvertApplyColorQuestion;

}  // namespace tavu
