// The English texts of the layer window, by component name.
#pragma once

#include "support/english_interface.h"

namespace tavu {

extern const TEnglishText kFormLayerEnglish[];
extern const int kFormLayerEnglishCount;

}  // namespace tavu
