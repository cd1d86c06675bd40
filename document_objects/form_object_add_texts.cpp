/*
 * Holds the English captions and list entries of the two add dialogs as constant tables keyed by
 * component name. The own header has to come first, because its extern declarations give these
 * const arrays external linkage.
 */
#include "document_objects/form_object_add_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObjectAddOwnEnglish[] = {
    {"", "Add Object"},
    {"LabelH", "Height"},
    {"LabelPos", "Position"},
    {"LabelSize", "Size"},
    {"LabelW", "Width"},
    {"TabSheet", "Rectangle"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Other files see the array without a size, so they need this count; it follows the rows.
const int kFormObjectAddOwnEnglishCount = int(sizeof kFormObjectAddOwnEnglish / sizeof kFormObjectAddOwnEnglish[0]);
// One string carries a whole list, its entries parted by line feeds and kept in item order.
const TEnglishList kFormObjectAddOwnEnglishLists[] = {
    {"ComboBoxPos", "Given Position\nView Center\nCanvas Center"},
};
const int kFormObjectAddOwnEnglishListCount = int(sizeof kFormObjectAddOwnEnglishLists / sizeof kFormObjectAddOwnEnglishLists[0]);

const TEnglishText kFormObjectAddPolygonOwnEnglish[] = {
    {"", "Polygon"},
    {"LabelNum", "Corners"},
    {"LabelR", "Diameter"},
    {"LabelRound", "Roundness"},
    {"TabSheetGear", "Gear"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormObjectAddPolygonOwnEnglishCount = int(sizeof kFormObjectAddPolygonOwnEnglish / sizeof kFormObjectAddPolygonOwnEnglish[0]);
// clang-format on

}  // namespace tavu
