// The texts the 3D object property dialog is designed with; the interface switch leaves them as they
// are.
#pragma once

#include "widgets/english_interface.h"

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormObject3DPropertyTexts[];
extern const int kFormObject3DPropertyTextCount;

// English texts beyond the published tables.
extern const TEnglishText kFormObject3DPropertyOwnEnglish[];
extern const int kFormObject3DPropertyOwnEnglishCount;

}  // namespace tavu
