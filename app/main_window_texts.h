// Texts the main window makes as it works (the Script menu, the screen recording, new snap guides), in
// both interface languages, picked when they are shown.
#pragma once

#include "support/language_text.h"

namespace tavu {

// The Script menu's run item for the current script; "%0" is the script's file name.
extern const TLanguageText kScriptRunItem;
extern const TLanguageText kScriptFileFilter;
// Followed by a blank line and the script's file name.
extern const TLanguageText kScriptRunQuestion;

extern const TLanguageText kRecordingNotStarted;
// The status line while recording: then the load in percent and the file's size.
extern const TLanguageText kRecordingLoad;
extern const TLanguageText kRecordingLimitReached;
extern const TLanguageText kRecordingNotWritten;

// The name a new snap guide is offered.
extern const TLanguageText kSnapGuideDefaultName;

}  // namespace tavu
