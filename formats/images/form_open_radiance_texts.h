// The texts the exposure dialog of Radiance pictures is designed with, by component name.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormOpenRadianceTexts[];
extern const int kFormOpenRadianceTextCount;

}  // namespace tavu
