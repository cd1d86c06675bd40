// The texts the screen recording dialog is designed with.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormMovieTexts[];
extern const int kFormMovieTextCount;

}  // namespace tavu
