/*
 * Holds the dialog's English captions by component name; the names must stay those given in the
 * TFormHomo constructor.
 */
#include "panels/layers/form_homo_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormHomoEnglish[] = {
    {"", "Homogenize Region"},
    {"LabelOpaque", "Opaque"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormHomoEnglishCount = int(sizeof kFormHomoEnglish / sizeof kFormHomoEnglish[0]);

// clang-format on

}  // namespace tavu
