/*
 * Holds the brush control window's English caption and its two size messages, each message in
 * Japanese and English together.
 */
#include "panels/brushes/form_brush_control_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormBrushControlEnglish[] = {
    {"", "Brush Control"},
};
// Counted from the array, so it follows added rows.
const int kFormBrushControlEnglishCount = int(sizeof kFormBrushControlEnglish / sizeof kFormBrushControlEnglish[0]);

// clang-format on

const TLanguageText kBrushSizeWasReset = {u8"ブラシサイズをリセットしました", u8"The brush size was reset"};
const TLanguageText kBrushSizeResetHint = {u8"クリックでブラシサイズのリセット",
                                           u8"Click to reset the brush size"};

}  // namespace tavu
