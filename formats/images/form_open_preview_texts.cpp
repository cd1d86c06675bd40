// The open dialog's preview area: captions by component name and the parts of the size text.
#include "formats/images/form_open_preview_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormOpenPreviewTexts[] = {
    {"refCheckBox", u8"プレビュー表示(&P)", nullptr},
    {"SizeText", u8"画像サイズ : ", nullptr},
};
const int kFormOpenPreviewTextCount = int(sizeof kFormOpenPreviewTexts / sizeof kFormOpenPreviewTexts[0]);

const char8_t kOpenPreviewSizePrefix[] = u8"画像サイズ : ";
const char8_t kOpenPreviewSizeTimes[] = u8" * ";
const char8_t kOpenPreviewSizeUnit[] = u8" pixel";
// clang-format on

}  // namespace tavu
