// The English texts of the colour window.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormColorEnglish[];
extern const int kFormColorEnglishCount;

}  // namespace tavu
