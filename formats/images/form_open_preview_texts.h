// The texts the open dialog's preview area is designed with, and the parts of its size text.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormOpenPreviewTexts[];
extern const int kFormOpenPreviewTextCount;

// "画像サイズ : " then width, " * ", height and " pixel".
extern const char8_t kOpenPreviewSizePrefix[];
extern const char8_t kOpenPreviewSizeTimes[];
extern const char8_t kOpenPreviewSizeUnit[];

}  // namespace tavu
