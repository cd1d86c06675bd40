// The exposure dialog's caption and control texts.
#include "formats/images/form_open_radiance_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormOpenRadianceTexts[] = {
    {"", u8"露出の調整", nullptr},
    {"Label", u8"Exposure", nullptr},
};
// clang-format on
const int kFormOpenRadianceTextCount = int(sizeof(kFormOpenRadianceTexts) / sizeof(kFormOpenRadianceTexts[0]));

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormOpenRadianceOwnEnglish[] = {
    {"", "Exposure"},
};
const int kFormOpenRadianceOwnEnglishCount = int(sizeof kFormOpenRadianceOwnEnglish / sizeof kFormOpenRadianceOwnEnglish[0]);
// clang-format on

}  // namespace tavu
