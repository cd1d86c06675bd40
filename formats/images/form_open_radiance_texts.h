// The texts the exposure dialog of Radiance pictures is designed with, by component name.
#pragma once

#include "widgets/english_interface.h"

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormOpenRadianceTexts[];
extern const int kFormOpenRadianceTextCount;

// English texts beyond the published tables.
extern const TEnglishText kFormOpenRadianceOwnEnglish[];
extern const int kFormOpenRadianceOwnEnglishCount;

}  // namespace tavu
