// The texts the screen recording dialog is designed with.
#pragma once

#include "support/english_interface.h"

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormMovieTexts[];
extern const int kFormMovieTextCount;

// English texts beyond the published tables.
extern const TEnglishText kFormMovieOwnEnglish[];
extern const int kFormMovieOwnEnglishCount;
extern const TEnglishList kFormMovieOwnEnglishLists[];
extern const int kFormMovieOwnEnglishListCount;

}  // namespace tavu
