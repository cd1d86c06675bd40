#include "panels/layers/form_layer_texts.h"

namespace tavu {

namespace {
constexpr TEnglishProperty kHint = TEnglishProperty::Hint;
}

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
    {"SpeedButtonAdd1", "Add 1bpp Layer", kHint},
    {"SpeedButtonAdd8", "Add 8bpp Layer", kHint},
    {"SpeedButtonAdd32", "Add 32bpp Layer", kHint},
    {"SpeedButtonAddVector", "Add Vector Layer", kHint},
    {"SpeedButtonAddCustom", "Add Custom Layer", kHint},
    {"SpeedButtonRemove", "Remove Layer", kHint},
};
// clang-format on
const int kFormLayerEnglishCount = int(sizeof kFormLayerEnglish / sizeof kFormLayerEnglish[0]);

}  // namespace tavu
