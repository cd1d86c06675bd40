// The English texts of the homogenize dialog.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormHomoEnglish[];
extern const int kFormHomoEnglishCount;

}  // namespace tavu
