// The texts the print options dialog is designed with, and its English texts.
#pragma once

#include "widgets/english_interface.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormPrintOutTexts[];
extern const int kFormPrintOutTextCount;

extern const TEnglishText kFormPrintOutEnglish[];
extern const int kFormPrintOutEnglishCount;
extern const char* const kFormPrintOutEnglishPositions[2];

// The message shown when no printer can be reached.
extern const char8_t kNoPrinterMessage[];

}  // namespace tavu
