// Texts the document functions show, in both interface languages.
#pragma once

#include "support/language_text.h"

namespace tavu {

// The save dialog's file kind, followed by "*." and the extension the script asked for.
extern const TLanguageText kScriptSaveFileKind;

}  // namespace tavu
