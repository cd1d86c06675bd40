#include "commands/panel_division_dialog_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormKomaDivOwnEnglish[] = {
    {"", "Divide Frame"},
    {"GroupBoxDiv", "Divisions"},
    {"LabelRow", "Horizontal"},
    {"LabelColumn", "Vertical"},
    {"GroupBoxMargin", "Margin"},
    {"LabelMarginX", "Left/Right"},
    {"LabelMarginY", "Top/Bottom"},
    {"LabelUnit", "Unit"},
    {"ButtonInit", "Initialize"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormKomaDivOwnEnglishCount = int(sizeof kFormKomaDivOwnEnglish / sizeof kFormKomaDivOwnEnglish[0]);
// clang-format on

}  // namespace tavu
