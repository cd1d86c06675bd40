// The English texts of the navigator, by component name.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormNaviEnglish[];
extern const int kFormNaviEnglishCount;

}  // namespace tavu
