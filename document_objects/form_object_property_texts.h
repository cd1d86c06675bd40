// The English texts of the object property dialog; its caption stays as it was made.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormObjectPropertyEnglish[];
extern const int kFormObjectPropertyEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormObjectPropertyOwnEnglish[];
extern const int kFormObjectPropertyOwnEnglishCount;

}  // namespace tavu
