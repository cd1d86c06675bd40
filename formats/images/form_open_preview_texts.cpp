// The open dialog's preview area: its captions and the parts of the size text.
#include "formats/images/form_open_preview_texts.h"

namespace tavu {

// clang-format off
const TLanguageText kOpenPreviewCheck = {u8"プレビュー表示(&P)", u8"Show &Preview"};
const TLanguageText kOpenPreviewSizePrefix = {u8"画像サイズ : ", u8"Image Size : "};
const char kOpenPreviewSizeTimes[] = " * ";
const char kOpenPreviewSizeUnit[] = " pixel";
// clang-format on

}  // namespace tavu
