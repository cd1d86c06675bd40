// English texts of the window, by component name, for the interface-language switch.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

// English texts beyond the published tables.
extern const TEnglishText kFormLastOwnEnglish[];
extern const int kFormLastOwnEnglishCount;

}  // namespace tavu
