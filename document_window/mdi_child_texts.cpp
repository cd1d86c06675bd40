/*
 * Holds the window's own English wording as constant data: a table pairing component names with
 * captions, and one message kept in both Japanese and English. Components that share a caption,
 * such as the three frame-dividing variants, still have a row each, because a row names a single
 * component. An ampersand in a caption marks the access key, as in "Redo(&Y)".
 */
#include "document_window/mdi_child_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kMDIChildOwnEnglish[] = {
    {"BitBtnOk", "Apply"},
    {"CheckBoxFilter", "Filtering"},
    {"ColumnDivItem", "Divide Frame &Vertically"},
    {"ColumnDivItem2", "Divide Frame &Vertically"},
    {"ColumnDivItem3", "Divide Frame &Vertically"},
    {"ItemCurveSnapCenter", "Set the Curve Snap's &Rotation Center Here"},
    {"ItemCurveSnapCenterEnd", "Clear the Curve Snap's Rotation Center(&X)"},
    {"ItemCurveSnapFixed", "&Fix the Curve Snap's Length"},
    {"ItemShapeGrid", "Snap to Grid(&2)"},
    {"ItemShapeNone", "No Snap(&1)"},
    {"ItemShapeRuler", "Snap to Ruler/cm(&3)"},
    {"ItemShapeRuler2", "Snap to Ruler/mm(&4)"},
    {"ItemSnap3D", "Snap to 3D Perspective(&4)"},
    {"ItemSnapCenter", "Set the Snap's &Center Here"},
    {"ItemSnapCircle", "Snap to Concentric Circles(&6)"},
    {"ItemSnapCurve", "Snap to Curve(&7)"},
    {"ItemSnapNone", "No Snap(&1)"},
    {"ItemSnapPara", "Snap Parallel(&2)"},
    {"ItemSnapRad", "Snap Radially(&5)"},
    {"ItemSnapWay", "Set the Snap's Direction(&W)"},
    {"ItemSnapXY", "Snap Horizontally/Vertically(&3)"},
    {"KomaDivItem", "&Divide Frame..."},
    {"KomaDivItem2", "&Divide Frame..."},
    {"KomaDivItem3", "&Divide Frame..."},
    {"LabelTransform", "Rotate/Scale/Move Selection"},
    {"PopRedoItem", "Redo(&Y)"},
    {"PopScriptItem", "Run a &Script at this Position..."},
    {"PopUndoItem", "Undo(&Z)"},
    {"RowDivItem", "Divide Frame &Horizontally"},
    {"RowDivItem2", "Divide Frame &Horizontally"},
    {"RowDivItem3", "Divide Frame &Horizontally"},
};
// Computed here because the header declares the array without a bound, so sizeof cannot be applied
// to it elsewhere. The table has no end marker, so readers depend on this number; dividing the
// total size by one row's size gives 31 now and follows added or removed rows.
const int kMDIChildOwnEnglishCount = int(sizeof kMDIChildOwnEnglish / sizeof kMDIChildOwnEnglish[0]);
// clang-format on

const TLanguageText kRasterizeNoMemory = {u8"ラスタライズ用のメモリが足りません",
                                          u8"Not enough memory to rasterize"};

}  // namespace tavu
