// The captions of the script windows by component name, and their messages.
#pragma once

#include "support/english_interface.h"

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormScriptManageTexts[];
extern const int kFormScriptManageTextCount;
extern const TFormTextRow kFormScriptNewTexts[];
extern const int kFormScriptNewTextCount;
extern const TFormTextRow kFormScriptAboutTexts[];
extern const int kFormScriptAboutTextCount;

extern const char8_t* const kScriptNoRootFolder;
extern const char8_t* const kScriptEditorFailed;
extern const char8_t* const kScriptNewCaption;
extern const char8_t* const kScriptCopyCaption;
extern const char8_t* const kScriptNameExists;
extern const char8_t* const kScriptNameCreate;
extern const char8_t* const kScriptDiscardEdits;
extern const char* const kScriptLanguageUrl;

// English texts beyond the published tables.
extern const TEnglishText kFormScriptAboutOwnEnglish[];
extern const int kFormScriptAboutOwnEnglishCount;
extern const TEnglishText kFormScriptManageOwnEnglish[];
extern const int kFormScriptManageOwnEnglishCount;
extern const TEnglishText kFormScriptNewOwnEnglish[];
extern const int kFormScriptNewOwnEnglishCount;

}  // namespace tavu
