// The English texts of the custom layer dialog.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormCustomLayerEnglish[];
extern const int kFormCustomLayerEnglishCount;

}  // namespace tavu
