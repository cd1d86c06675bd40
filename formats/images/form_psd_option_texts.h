// The texts the PSD save options dialog is designed with, and its English texts.
#pragma once

#include "widgets/english_interface.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormPsdOptionTexts[];
extern const int kFormPsdOptionTextCount;

extern const TEnglishText kFormPsdOptionEnglish[];
extern const int kFormPsdOptionEnglishCount;
extern const char* const kFormPsdOptionEnglishDepths[2];

}  // namespace tavu
