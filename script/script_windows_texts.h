// The captions of the script windows by component name, and their messages.
#pragma once

#include "widgets/english_interface.h"

#include "support/language_text.h"
#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormScriptManageTexts[];
extern const int kFormScriptManageTextCount;
extern const TFormTextRow kFormScriptNewTexts[];
extern const int kFormScriptNewTextCount;
extern const TFormTextRow kFormScriptAboutTexts[];
extern const int kFormScriptAboutTextCount;

// Texts the windows make as they work, picked in the language in force when shown; "%0" stands for
// the script's file name.
extern const TLanguageText kScriptNoRootFolder;
extern const TLanguageText kScriptEditorFailed;
extern const TLanguageText kScriptNewCaption;
extern const TLanguageText kScriptCopyCaption;
extern const TLanguageText kScriptNameExists;
extern const TLanguageText kScriptNameCreate;
extern const TLanguageText kScriptDiscardEdits;
extern const char* const kScriptLanguageUrl;

// English texts beyond the published tables.
extern const TEnglishText kFormScriptAboutOwnEnglish[];
extern const int kFormScriptAboutOwnEnglishCount;
extern const TEnglishText kFormScriptManageOwnEnglish[];
extern const int kFormScriptManageOwnEnglishCount;
extern const TEnglishText kFormScriptNewOwnEnglish[];
extern const int kFormScriptNewOwnEnglishCount;

}  // namespace tavu
