// The texts of the X and Y rows that the move and add-object dialogs place an object with.
#pragma once

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kPlaceRowTexts[];
extern const int kPlaceRowTextCount;

}  // namespace tavu
