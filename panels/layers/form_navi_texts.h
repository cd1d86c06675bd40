// The English texts of the navigator, by component name.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormNaviEnglish[];
extern const int kFormNaviEnglishCount;

}  // namespace tavu
