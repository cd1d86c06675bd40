// The English texts of the progress window.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormProgressEnglish[];
extern const int kFormProgressEnglishCount;

}  // namespace tavu
