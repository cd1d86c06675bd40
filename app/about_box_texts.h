// The English caption of the version box.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kAboutBoxEnglish[];
extern const int kAboutBoxEnglishCount;

}  // namespace tavu
