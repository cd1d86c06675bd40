// The texts the export settings dialog is designed with, by component name.
#pragma once

#include "widgets/english_interface.h"

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormExportTexts[];
extern const int kFormExportTextCount;


// English.

extern const TEnglishText kFormExportEnglish[];
extern const int kFormExportEnglishCount;

}  // namespace tavu
