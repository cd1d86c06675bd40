/*
 * Maps control names of the grid settings dialog to English captions; unit labels such as Label2
 * have no row.
 */
#include "commands/grid_dialog_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormGridSetEnglish[] = {
    {"", "Grid Setting"},
    {"LabelWidth", "Width"},
    {"LabelWidth2", "Width"},
    {"LabelHeight", "Height"},
    {"LabelHeight2", "Height"},
    {"ButtonResetPixel", "Reset"},
    {"ButtonResetCm", "Reset"},
    {"LabelZoom", "In Zoom"},
    {"LabelPixel", "pixel (emphasis)"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Computed here because the header declares the array without its size.
const int kFormGridSetEnglishCount = int(sizeof kFormGridSetEnglish / sizeof kFormGridSetEnglish[0]);

// clang-format on

}  // namespace tavu
