// The English menu captions of the brush and pattern window; its own caption follows the page shown.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormBrushEnglish[];
extern const int kFormBrushEnglishCount;

}  // namespace tavu
