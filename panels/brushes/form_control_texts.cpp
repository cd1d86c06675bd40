/*
 * Holds constant tables that pair component names of the tool options window with English
 * captions, hints and combo box items. A row is told apart by name and property together:
 * CheckBoxBucketProtect has one row without a property and another marked as Hint. Nothing here
 * checks the names against the window, so renaming a component means changing its row as well.
 * Some rows, such as LabelGradType, name labels for which TFormControl keeps no field.
 */
#include "panels/brushes/form_control_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormControlEnglish[] = {
    {"", "Tool Option"},
    {"LabelLatency", "Latency"},
    {"CheckBoxBrushBezier", "Curve Ipo"},
    {"LabelRedraw", "Redraw"},
    {"CheckBoxBrushPress", "UsePressure"},
    {"CheckBoxBrushAA", "AntiAliasing"},
    {"CheckBoxBrushDither", "Dither"},
    {"CheckBoxSpoitIgnore", "Ignore Layer Color"},
    {"CheckBoxSpoitDraft", "Ignore Draft Layer"},
    {"CheckBoxErasePressureSize", "Pressure Width"},
    {"CheckBoxErasePressureTrans", "Pressure Opaque"},
    {"CheckBoxEraseFade", "Soft Edge"},
    {"CheckBoxEraseDither", "Dither"},
    {"LabelFillAlpha", "Alpha"},
    {"LabelFillWidth", "Width"},
    {"CheckBoxFillAA", "AntiAlising"},
    {"CheckBoxFillRound", "Round"},
    {"LabelFillRoundRate", "Ratio"},
    {"CheckBoxFillOddEven", "Odd-Even"},
    {"CheckBoxFillAspect", "Fixed Aspect"},
    {"CheckBoxFillCenter", "Center"},
    {"LabelStampMode", "Mode"},
    {"LabelStampType", "Type"},
    {"LabelGradType", "Type"},
    {"LabelGradWrap", "Wrap"},
    {"LabelGradFill", "Fill"},
    {"LabelNoToolOption", "No tool options"},
    {"LabelRefWand", "Ref"},
    {"LabelRefBucket", "Ref"},
    {"LabelThreWand", "Thre"},
    {"LabelThreBucket", "Thre"},
    {"LabelWandExtend", "Extend"},
    {"LabelBucketExtend", "Extend"},
    {"CheckBoxBucketProtect", "Protect"},
    {"CheckBoxBucketProtect", "Protect Black Part", TEnglishProperty::Hint},
    {"LabelColorRange", "Range"},
    {"CheckBoxSelectAA", "AntiAliasing"},
    {"CheckBoxSelectRound", "Round"},
    {"LabelSelectRoundRate", "Ratio"},
    {"CheckBoxSelectOddEven", "Odd-Even"},
    {"CheckBoxSelectAspect", "Fixed Aspect"},
    {"CheckBoxSelectCenter", "Center"},
    {"CheckBoxSelectPenAA", "AntiAliasing"},
    {"CheckBoxWandRef", "Reference Selection"},
    {"RadioButtonVertex", "Move Vertex"},
    {"RadioButtonAdd", "(+) Add Vertex"},
    {"RadioButtonDelete", "(-) Delete Vertex"},
    {"RadioButtonPick", "Transform Line"},
    {"RadioButtonWidth", "Control Stroke Width"},
    {"RadioButtonDiv", "Divide Frame"},
};
// The header declares the array without a bound, so its size can only be taken here, where the
// rows are visible. The division keeps the count right when rows are added.
const int kFormControlEnglishCount = int(sizeof kFormControlEnglish / sizeof kFormControlEnglish[0]);
// Items are parted by line breaks and their order gives the index: in "Solid\nSmooth\nDither",
// Dither is item 2. Reordering a list would put names against other choices.
const TEnglishList kFormControlEnglishLists[] = {
    {"ComboBoxStampMode", "Copy\nPattern"},
    {"ComboBoxStampType", "Solid\nSmooth\nDither"},
    {"ComboBoxGradType", "Linear\nCircle\nCircle2"},
    {"ComboBoxGradWrap", "Clamp\nRepeat\nMirror"},
    {"ComboBoxGradFill", "Fore to BG\nFore Color"},
    {"ComboBoxWandType", "Combined Image\nActive Layer"},
    {"ComboBoxBucketType", "Combined Image\nActive Layer"},
};
// Counts combo boxes, not items: seven rows give 7.
const int kFormControlEnglishListCount = int(sizeof kFormControlEnglishLists / sizeof kFormControlEnglishLists[0]);

// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormControlOwnEnglish[] = {
    {"CheckBoxBrushAA", "Applies antialiasing", TEnglishProperty::Hint},
};
// One row gives 1; a further hint needs no edit here.
const int kFormControlOwnEnglishCount = int(sizeof kFormControlOwnEnglish / sizeof kFormControlOwnEnglish[0]);
// clang-format on

}  // namespace tavu
