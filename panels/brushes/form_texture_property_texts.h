// The English texts of the pattern paste dialog.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormTexturePropertyEnglish[];
extern const int kFormTexturePropertyEnglishCount;

}  // namespace tavu
