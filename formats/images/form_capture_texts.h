// The texts the capture dialog is designed with.
#pragma once

#include "widgets/english_interface.h"

#include "widgets/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormCaptureTexts[];
extern const int kFormCaptureTextCount;

// Shown when no capture device can be connected.
extern const char8_t kNoCaptureDeviceMessage[];

// English texts beyond the published tables.
extern const TEnglishText kFormCaptureOwnEnglish[];
extern const int kFormCaptureOwnEnglishCount;

}  // namespace tavu
