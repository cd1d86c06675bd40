/*
 * Holds text tables keyed by component name for the palette window and its entry dialog, and two
 * messages that carry Japanese and English side by side. Each table is paired with a row count,
 * because the header declares the arrays without a size.
 */
#include "panels/brushes/form_palette_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormPaletteEnglish[] = {
    {"", "Palette"},
};
// Taken with sizeof here, where the initialiser fixes the array's size, so a row added above is
// counted without further edits.
const int kFormPaletteEnglishCount = int(sizeof kFormPaletteEnglish / sizeof kFormPaletteEnglish[0]);

const TEnglishText kFormPalettePropEnglish[] = {
    {"", "Palette Info"},
    {"LabelName", "Name"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormPalettePropEnglishCount = int(sizeof kFormPalettePropEnglish / sizeof kFormPalettePropEnglish[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormPaletteOwnEnglish[] = {
    {"SpeedButtonAdd", "Adds the current color to the palette", TEnglishProperty::Hint},
    {"SpeedButtonDelete", "Deletes the active palette", TEnglishProperty::Hint},
};
const int kFormPaletteOwnEnglishCount = int(sizeof kFormPaletteOwnEnglish / sizeof kFormPaletteOwnEnglish[0]);
// clang-format on

const TLanguageText kPaletteBadChannel = {u8"R、G、B には 0 から 255 の数を入力してください。",
                                          u8"Enter a number from 0 to 255 for R, G and B."};
const TLanguageText kPaletteNotSaved = {u8"パレットを保存できませんでした。",
                                        u8"Could not save the palettes."};

}  // namespace tavu
