// The sentences that follow "Not enough memory" and the need in MB when work is refused for the
// memory it would take, in both interface languages: each says what the need passes, its "%0" the
// limit in MB and, where a use is named, its "%1" the use ("a brush tip").
#pragma once

#include "support/language_text.h"

namespace tavu {

extern const TLanguageText kPictureOverUseText;
extern const TLanguageText kPictureOverRoomText;
extern const TLanguageText kDocumentOverUseText;
extern const TLanguageText kDocumentOverRoomText;
extern const TLanguageText kDocumentGrowthOverRoomText;
extern const TLanguageText kXmlOverRoomText;
// A save refused before its first byte: a picture or PSD file whose page-sized copy does not fit what
// the program can still have ("%0" that room in MB; the document itself can still be saved in the
// program's own format, which needs no such copy), and the program's own format itself, whose small
// working set does not fit even with what is kept back for unwinding.
extern const TLanguageText kExportOverRoomText;
extern const TLanguageText kSaveOverRoomText;
// An open that was weighed, let through and ran out of memory all the same: "%0" the MB it was
// weighed at, "%1" the MB the program could still have then.
extern const TLanguageText kOpenRanOutText;

}  // namespace tavu
