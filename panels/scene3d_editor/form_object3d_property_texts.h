// The texts the 3D object property dialog is designed with; the interface switch leaves them as they
// are.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormObject3DPropertyTexts[];
extern const int kFormObject3DPropertyTextCount;

}  // namespace tavu
