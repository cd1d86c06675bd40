// The English caption of the tool palette.
#pragma once

#include "widgets/english_interface.h"

namespace tavu {

extern const TEnglishText kFormToolbarEnglish[];
extern const int kFormToolbarEnglishCount;

}  // namespace tavu
