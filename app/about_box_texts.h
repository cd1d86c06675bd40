// The English caption of the version box.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kAboutBoxEnglish[];
extern const int kAboutBoxEnglishCount;

}  // namespace tavu
