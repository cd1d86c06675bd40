// The English texts of the brush design dialog and its style list.
#pragma once

#include "support/language_text.h"
#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormBrushDesignEnglish[];
extern const int kFormBrushDesignEnglishCount;
extern const TEnglishList kFormBrushDesignEnglishLists[];
extern const int kFormBrushDesignEnglishListCount;

// Texts the dialog and the brush installation make as they work, in the language in force when shown.
extern const TLanguageText kBrushDesignNoFile;
extern const TLanguageText kBrushDesignFileMissing;
extern const TLanguageText kBrushDesignCopyFailed;
extern const TLanguageText kBrushScriptFilter;
extern const TLanguageText kBrushPictureFilter;
extern const TLanguageText kBrushScriptBroken;
extern const TLanguageText kBrushReplaceQuestion;

}  // namespace tavu
