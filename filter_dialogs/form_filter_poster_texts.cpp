#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterPosterTexts[] = {
    {"", u8"ポスタリゼーション", nullptr},
    {"LabelStep", u8"階調", nullptr},
    {"EditStep", u8"2", nullptr},
    {"CheckBoxPreview", u8"プレビュー(&P)", nullptr},
};
const int kFormFilterPosterTextCount = int(sizeof kFormFilterPosterTexts / sizeof kFormFilterPosterTexts[0]);
// clang-format on

}  // namespace tavu
