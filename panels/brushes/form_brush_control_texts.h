// The English caption of the brush control window.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormBrushControlEnglish[];
extern const int kFormBrushControlEnglishCount;

}  // namespace tavu
