/*
 * Pairs component names of the object window with English menu captions and hints, and adds one
 * two-language message for a picture that fails to load. Rows without a third value leave the
 * property at the default of TEnglishText, while the hint rows name it. The header must stay
 * included here: its extern declarations give these constants external linkage, and without them
 * const would keep each table private to this file and other files could not link to it.
 */
#include "panels/layers/form_object_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormObjectEnglish[] = {
    {"", ""},
    {"ObjectItem", "&Object"},
    {"ObjectAddItem", "&Add"},
    {"ObjectCopyItem", "&Copy"},
    {"ObjectTransformItem", "&Move/Transform"},
    {"ObjectConvertItem", "Conver&t"},
    {"ObjectImportItem", "&Import"},
    {"ObjectExportItem", "&Export"},
    {"ObjectPropertyItem", "&Property"},
    {"ObjectDeleteItem", "&Delete"},
    {"ObjectConvertLineItem", "to &Line"},
    {"ObjectConvertStrokeItem", "to &Stroke"},
    {"ObjectConvertPolygonItem", "to &Polygon"},
    {"ObjectConvertFrameItem", "to &Frame"},
    {"ObjectConvertFrameRectItem", "to &RectFrame"},
    {"ObjectConvertImageItem", "Set &Image to Clipboard"},
    {"ObjectImportFileItem", "From &File"},
    {"ObjectImportTwainItem", "From &TWAIN32"},
    {"ObjectAddRectItem", "&Rect"},
    {"ObjectAddEllipseItem", "&Ellipse"},
    {"ObjectAddPolygonItem", "&Polygon"},
    {"ObjectAddFrameItem", "&Frame"},
    {"ObjectAddRectFrameItem", "Rect Fra&me"},
    {"ObjectAddNameItem", "&Textballoon"},
    {"ObjectAddImageItem", "&Image"},
    {"ObjectAddComicItem", "&Comic Template"},
    {"ObjectAdd3DItem", "3&D Perspective"},
    {"ObjectMoveItem", "&Move"},
    {"ObjectCenterItem", "Move &Center"},
    {"ObjectZoomItem", "&Stretch"},
    {"ObjectZoomFixedItem", "Stretch (&Fixed Pos)"},
    {"ObjectMirrorItem", "&Mirror"},
    {"ObjectUpsideItem", "&Upsiede Down"},
    {"SelectItem", "&Select"},
    {"SelectAllItem", "Select &All"},
    {"SelectInverseItem", "Select &Inverse"},
};
// clang-format on
const int kFormObjectEnglishCount = int(sizeof kFormObjectEnglish / sizeof kFormObjectEnglish[0]);

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObjectOwnEnglish[] = {
    {"ObjectAddEllipseItem", "Adds an ellipse object", TEnglishProperty::Hint},
    {"ObjectAddImageItem", "Adds an image object", TEnglishProperty::Hint},
    {"ObjectAddNameItem", "Adds a name object", TEnglishProperty::Hint},
    {"ObjectAddPolygonItem", "Adds a polygon object", TEnglishProperty::Hint},
    {"ObjectAddRectItem", "Adds a rectangle object", TEnglishProperty::Hint},
    {"ObjectDeleteItem", "Deletes the object", TEnglishProperty::Hint},
    {"ObjectPropertyItem", "Sets the object's properties", TEnglishProperty::Hint},
};
// The header declares the table without a size, so sizeof works only here, after the full
// definition. Dividing the bytes of the whole table by those of one row gives 7 for the rows
// above, and the count follows by itself when rows are added or removed.
const int kFormObjectOwnEnglishCount = int(sizeof kFormObjectOwnEnglish / sizeof kFormObjectOwnEnglish[0]);
// clang-format on

const TLanguageText kObjectImageNotRead = {u8"ファイルの読み込みに失敗しました", u8"Could not read the file"};

}  // namespace tavu
