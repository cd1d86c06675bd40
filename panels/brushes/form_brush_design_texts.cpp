#include "panels/brushes/form_brush_design_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormBrushDesignEnglish[] = {
    {"", "Brush Design"},
    {"LabelName", "Name"},
    {"LabelStyle", "Style"},
    {"LabelSize", "Size"},
    {"LabelMin", "Min Width"},
    {"LabelAlpha", "Opaque"},
    {"LabelPressure", "Pressure Control"},
    {"CheckBoxPressSize", "Press Width"},
    {"CheckBoxPressTrans", "Press Opaque"},
    {"CheckBoxSoft", "Soft Edge"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormBrushDesignEnglishCount = int(sizeof kFormBrushDesignEnglish / sizeof kFormBrushDesignEnglish[0]);
const TEnglishList kFormBrushDesignEnglishLists[] = {
    {"ComboBoxType", "Pen\nEraser\nWatercolor\nAirBrush\nEdge\nRound\nBlur\nProgram\nBitmap"},
};
const int kFormBrushDesignEnglishListCount = int(sizeof kFormBrushDesignEnglishLists / sizeof kFormBrushDesignEnglishLists[0]);

// clang-format on

}  // namespace tavu
