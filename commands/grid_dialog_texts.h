// The English texts of the grid settings dialog.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormGridSetEnglish[];
extern const int kFormGridSetEnglishCount;

}  // namespace tavu
