// The texts the export settings dialog is designed with, by component name.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormExportTexts[];
extern const int kFormExportTextCount;

}  // namespace tavu
