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
const int kFormBrushEnglishCount = int(sizeof kFormBrushEnglish / sizeof kFormBrushEnglish[0]);

// clang-format on

}  // namespace tavu
