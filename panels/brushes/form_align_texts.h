// The English caption of the snap window.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormAlignEnglish[];
extern const int kFormAlignEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormAlignOwnEnglish[];
extern const int kFormAlignOwnEnglishCount;

}  // namespace tavu
