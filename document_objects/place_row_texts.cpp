#include "document_objects/place_row_texts.h"

#include <iterator>

namespace tavu {

// clang-format off
const TFormTextRow kPlaceRowTexts[] = {
    {"LabelX", u8"X", nullptr},
    {"EditX", u8"0", nullptr},
    {"ComboBoxX", u8"", u8"pixel\ncm\ninch"},
    {"LabelY", u8"Y", nullptr},
    {"EditY", u8"0", nullptr},
    {"ComboBoxY", u8"", u8"pixel\ncm\ninch"},
};
// clang-format on
const int kPlaceRowTextCount = int(std::size(kPlaceRowTexts));

}  // namespace tavu
