// The English texts of the stretch dialog; its caption comes from the catalogue when it opens.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormZoomEnglish[];
extern const int kFormZoomEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormZoomOwnEnglish[];
extern const int kFormZoomOwnEnglishCount;

}  // namespace tavu
