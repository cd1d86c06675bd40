/*
 * Two kinds of text are defined here. The menu table pairs the name of a menu item with its
 * English caption, in which the ampersand marks the access key. The messages each hold the
 * Japanese wording first and the English second.
 */
#include "panels/brushes/form_brush_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormBrushEnglish[] = {
    {"BrushItem", "&Brush"},
    {"BrushAddItem", "&Add..."},
    {"BrushCopyItem", "&Copy"},
    {"BrushDeleteItem", "&Delete..."},
    {"BrushMoveItem", "&Move"},
    {"BrushPropertyItem", "&Property..."},
    {"TextureItem", "&Pattern"},
    {"TextureAddFileItem", "Add from &file..."},
    {"TextureAddDocumentItem", "Add from &canvas"},
    {"TextureNameItem", "Change &Name..."},
    {"TextureMoveItem", "&Move"},
    {"TextureFolderItem", "&Open Folder..."},
    {"TextureDeleteItem", "&Delete"},
    {"ViewBrushItem", "&View"},
    {"ViewBrushNormalItem", "&Normal"},
    {"ViewBrushListItem", "&List"},
    {"ViewBrushPreviewItem", "&Preview"},
    {"ViewPatternItem", "&View"},
    {"ViewPatternNormalItem", "&Normal"},
    {"ViewPatternListItem", "&List"},
    {"ViewPatternCatalogueItem", "&Catalogue"},
    {"ViewPatternPreviewItem", "&Preview"},
};
// The header declares the table without a length, so sizeof works only here, where the initialiser
// is visible; a row added above is counted by itself.
const int kFormBrushEnglishCount = int(sizeof kFormBrushEnglish / sizeof kFormBrushEnglish[0]);

// clang-format on

const TLanguageText kBrushSetsNotSaved = {u8"ブラシセットを保存できませんでした。",
                                          u8"Could not save the brush sets."};
// Ends in a colon and a space in both languages, so that a file name can follow directly.
const TLanguageText kBrushPictureNotLoaded = {u8"ブラシ画像を読み込めません: ",
                                              u8"Cannot load the brush picture: "};
const TLanguageText kBrushDeleteQuestion = {u8"ブラシを削除しますか？", u8"Delete the brush?"};

}  // namespace tavu
