// The texts the screen recording dialog is designed with.
#pragma once

#include "widgets/english_interface.h"

#include "support/language_text.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormMovieTexts[];
extern const int kFormMovieTextCount;

// English texts beyond the published tables.
extern const TEnglishText kFormMovieOwnEnglish[];
extern const int kFormMovieOwnEnglishCount;
extern const TEnglishList kFormMovieOwnEnglishLists[];
extern const int kFormMovieOwnEnglishListCount;

// The status line while the area is chosen: the pointer's position, then its distance from X, Y.
extern const TLanguageText kMovieStatusCursor;
extern const TLanguageText kMovieStatusFrom;

}  // namespace tavu
