/*
 * Holds the wording of the layer window: a table that pairs component names with English captions
 * or hints, and the Convert questions as Japanese and English pairs. A row sets the caption unless
 * it names another property, as the speed button rows do with Hint. An ampersand in a menu text
 * marks the access key. The include matters beyond the types: namespace-level constants are local
 * to their file unless declared extern first, and the header does that.
 */
#include "panels/layers/form_layer_texts.h"

namespace tavu {

// clang-format off
const TEnglishText kFormLayerEnglish[] = {
    {"", "Layer"},
    {"LayerItem", "&Layer"},
    {"LayerAdd1Item", "Add &1bpp Layer"},
    {"LayerAdd8Item", "Add &8bpp Layer"},
    {"LayerAdd32Item", "Add &32bpp Layer"},
    {"LayerAddVectorItem", "Add &Vector Layer"},
    {"LayerAddCustomItem", "Add &Custom Layer"},
    {"LayerAddCustomCurrentItem", "&Save Active Layer's Setting"},
    {"LayerCopyItem", "&Copy"},
    {"LayerClippingItem", "&C&lipping"},
    {"LayerMaskItem", "Mas&k"},
    {"LayerMaskInverseItem", "&Inverse Mask"},
    {"LayerPropertyItem", "&Property"},
    {"LayerDeleteItem", "&Delete"},
    {"LayerRasterItem", "&Rasterize"},
    {"EditItem", "&Edit"},
    {"EditCombineItem", "&Combine Lower"},
    {"EditZoomItem", "&Stretch"},
    {"EditRotateItem", "&Rotate"},
    {"EditRotateMirrorItem", "&Mirror"},
    {"EditRotateUpsideItem", "&Upside Down"},
    {"EditRotateRadItem", "Rotate &Optional..."},
    {"EditRotateRightItem", "Rotate &Right"},
    {"EditRotateLeftItem", "Rotate &Left"},
    {"EditRotate180Item", "Rotate &180 deg"},
    {"EditExtendItem", "&Extend Region"},
    {"EditShrinkItem", "&Shrink Region"},
    {"EditHomogenItem", "&Homogenize Region"},
    {"EditFore2LayerItem", "Set &LayerColor by ForeColor"},
    {"EditLayer2ForeItem", "Set &ForeColor by LayerColor"},
    {"PopupFore2Layer", "Set &LayerColor by ForeColor"},
    {"PopupLayer2Fore", "Set &ForeColor by LayerColor"},
    {"ConvertItem", "&Convert"},
    {"Convert1bppItem", "To &1bpp Layer"},
    {"Convert8bppItem", "To &8bpp Layer"},
    {"Convert32bppItem", "To &32bpp Layer"},
    {"ConvertAlphaItem", "Remove &Transparency"},
    {"ConvertBrightItem", "&Bright/Transparency"},
    {"ConvertHalftoneItem", "&Fix Halftone"},
    {"CheckBoxProtect", "Protect Alpha"},
    {"CheckBoxLock", "Locked"},
    {"SpeedButtonAdd1", "Add 1bpp Layer", TEnglishProperty::Hint},
    {"SpeedButtonAdd8", "Add 8bpp Layer", TEnglishProperty::Hint},
    {"SpeedButtonAdd32", "Add 32bpp Layer", TEnglishProperty::Hint},
    {"SpeedButtonAddVector", "Add Vector Layer", TEnglishProperty::Hint},
    {"SpeedButtonAddCustom", "Add Custom Layer", TEnglishProperty::Hint},
    {"SpeedButtonRemove", "Remove Layer", TEnglishProperty::Hint},
};
// clang-format on
const int kFormLayerEnglishCount = int(sizeof kFormLayerEnglish / sizeof kFormLayerEnglish[0]);

// The name stands on a line of its own, then a blank line. The Japanese goes on with a particle
// that makes the name the object of the sentence, so the placeholder has to stay first there.
const TLanguageText kConvert1bppQuestion = {u8"%0\n\nを 1bppレイヤーに変換しますか？",
                                            u8"%0\n\nConvert to a 1bpp layer?"};
// Spelled out in full for each depth, since English needs "an" before 8 but "a" before 1 and 32.
const TLanguageText kConvert8bppQuestion = {u8"%0\n\nを 8bppレイヤーに変換しますか？",
                                            u8"%0\n\nConvert to an 8bpp layer?"};
const TLanguageText kConvert32bppQuestion = {u8"%0\n\nを 32bppレイヤーに変換しますか？",
                                             u8"%0\n\nConvert to a 32bpp layer?"};
// Here the Japanese particle is a possessive: the halftone belongs to the named layer.
const TLanguageText kConvertHalftoneQuestion = {u8"%0\n\nのハーフトーンを定着させますか？",
                                                u8"%0\n\nFix the halftone?"};
const TLanguageText kConvertAlphaQuestion = {u8"%0\n\nの透過部分を不透明化しますか？",
                                             u8"%0\n\nMake the transparent part opaque?"};
// Both languages say what becomes of the picture: brightness turns into transparency and the lines
// take the foreground color.
const TLanguageText kConvertBrightQuestion = {
    u8"%0\n\nを前景色で主線に変換 (輝度->透明度化) しますか？",
    u8"%0\n\nConvert to line art in the foreground color (brightness to transparency)?"};

// Has no "%0", unlike the six questions above, so there is no name to fill in.
const TLanguageText kConvertApplyColorQuestion = {u8"レイヤーカラーを透明度に適用しますか？",
                                                  u8"Apply the layer color to the transparency?"};

}  // namespace tavu
