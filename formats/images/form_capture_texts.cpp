// The capture dialog's captions, by component name.
#include "formats/images/form_capture_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormCaptureTexts[] = {
    {"", u8"キャプチャデバイスからの入力", nullptr},
};
const int kFormCaptureTextCount = int(sizeof kFormCaptureTexts / sizeof kFormCaptureTexts[0]);

const char8_t kNoCaptureDeviceMessage[] = u8"キャプチャデバイスが見つかりません";
// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormCaptureOwnEnglish[] = {
    {"", "Input from Capture Device"},
};
const int kFormCaptureOwnEnglishCount = int(sizeof kFormCaptureOwnEnglish / sizeof kFormCaptureOwnEnglish[0]);
// clang-format on

}  // namespace tavu
