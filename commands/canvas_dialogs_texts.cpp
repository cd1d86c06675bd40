/*
 * Pairs names that match the dialogs' control fields with English wording, in one constant table
 * per dialog. The header's extern declarations give these const objects external linkage, so it
 * must be included here. It declares the arrays without a bound, so sizeof works on them only in
 * this file and the counts are taken here.
 */
#include "commands/canvas_dialogs_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormResize2English[] = {
    {"LabelWidth", "Width"},
    {"LabelHeight", "Height"},
    {"CheckBoxAspect", "Fix aspect"},
    {"LabelDatums", "Datums"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Total size over the size of one row: six rows give 6, and an added row is counted without an
// edit here.
const int kFormResize2EnglishCount = int(sizeof kFormResize2English / sizeof kFormResize2English[0]);

const TEnglishText kFormResampleEnglish[] = {
    {"LabelWidth", "Width"},
    {"LabelHeight", "Height"},
    {"LabelReso", "Reso-"},
    {"CheckBoxAspect", "Fix aspect"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormResampleEnglishCount = int(sizeof kFormResampleEnglish / sizeof kFormResampleEnglish[0]);

const TEnglishText kFormRasterizeOptionEnglish[] = {
    {"", "Rasterize Option"},
    {"LabelDepth", "Color Depth"},
    {"CheckBoxColor", "Force LayerColor to Black/White"},
    {"CheckBoxHalftone", "Ignore halftone info"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormRasterizeOptionEnglishCount = int(sizeof kFormRasterizeOptionEnglish / sizeof kFormRasterizeOptionEnglish[0]);
// One string carries both items of the combo box, parted by a newline, 32bpp first and 8bpp
// second.
const TEnglishList kFormRasterizeOptionEnglishLists[] = {
    {"ComboBoxBpp", "32bpp (Color)\n8bpp (Grayscale)"},
};
const int kFormRasterizeOptionEnglishListCount = int(sizeof kFormRasterizeOptionEnglishLists / sizeof kFormRasterizeOptionEnglishLists[0]);

const TEnglishText kFormRotEnglish[] = {
    {"", "Rotate Optional"},
    {"LabelRot", "Angle"},
    {"LabelDeg", "Deg"},
    {"CheckBoxClock", "Clockwise"},
    {"CheckBoxAA", "High Quality"},
};
const int kFormRotEnglishCount = int(sizeof kFormRotEnglish / sizeof kFormRotEnglish[0]);

// clang-format on

}  // namespace tavu
