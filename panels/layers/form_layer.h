// The layer window: the layers of the active document in an owner-drawn list (top layer first), the
// active layer's blend mode, opacity, lock and alpha protection above it, the add and remove buttons
// below it, and the Layer, Edit and Convert menus. It always shows the active document window's
// document, and an empty list with disabled controls without one. Created once at start; closing it
// only hides it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document_window/hook_message.h"
#include "image/image32.h"
#include "panels/layers/custom_layer.h"
#include "panels/layers/layer_list_view.h"
#include "platform/forms_form.h"
#include "widgets/multi_track_bar.h"
#include "widgets/tool_window.h"

namespace platform {
// The header holds these controls by pointer, so their names are enough here. A source file that
// calls into one of them, or passes it as a base class pointer, has to include that control's own
// header.
class TCheckBox;
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TSpeedButton;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;
class TMDIChild;

// Event handlers take a sender, as the controls' events call for, while the commands further down
// take plain arguments or none, so that a menu item, a button or other code can share one command.
// State for the pointer and the layer preview lives in the form itself and so carries over from
// one mouse event to the next.
class TFormLayer : public TToolWindow {
public:
    TFormLayer();
    // Its body runs while list, the pictures, the slider and the hooks still exist; they are
    // destroyed after it, in reverse order of declaration. Teardown that needs one of them belongs
    // in the body.
    ~TFormLayer() override;

    // These control pointers have no initial value, so none may be read before the code that
    // builds the window has assigned it. A control added here needs its assignment there too.
    platform::TPanel* Panel;
    platform::TLabel* LabelMode;
    platform::TComboBox* ComboBoxMode;
    platform::TLabel* LabelAlpha;
    platform::TPaintBox* PaintBoxAlpha;
    platform::TLabel* LabelAlphaValue;
    platform::TCheckBox* CheckBoxProtect;
    platform::TCheckBox* CheckBoxLock;
    platform::TScrollBar* ScrollBarY;
    platform::TPanel* PanelLayerOp;
    platform::TSpeedButton* SpeedButtonAdd1;
    platform::TSpeedButton* SpeedButtonAdd8;
    platform::TSpeedButton* SpeedButtonAdd32;
    platform::TSpeedButton* SpeedButtonAddVector;
    platform::TSpeedButton* SpeedButtonAddCustom;
    platform::TSpeedButton* SpeedButtonRemove;
    platform::TStatusBar* StatusBar;
    platform::TMainMenu* MainMenu;
    platform::TMenuItem* LayerItem;
    platform::TMenuItem* EditItem;
    platform::TMenuItem* ConvertItem;
    platform::TPopupMenu* PopupMenu;
    platform::TMenuItem* PopupFore2Layer;
    platform::TMenuItem* PopupLayer2Fore;
    platform::TPopupMenu* PopupMenuCustom;
    // Unlike the single pointers above, both arrays start out as nulls, so an entry that has not
    // been filled can be told by a test. They have the same length as presets, with indexes from 0
    // to kCustomLayerCount - 1.
    platform::TMenuItem* layerAddCustomItems[kCustomLayerCount] = {};
    platform::TMenuItem* customItems[kCustomLayerCount] = {};

    // Owned by the form and freed with it. It is declared before the pictures, so it is destroyed
    // after them, and its destructor must not draw with them.
    std::unique_ptr<CMangaViewLayer> list;
    // The list's pictures: kind icons, link pins, the draft, lock and clip marks.
    CImage32 ImageLayerColor, ImageLayerGray, ImageLayerMono, ImageLayerVector, ImageLayerMask, ImageLayerMaskInv;
    CImage32 ImagePin, ImagePin2, ImageDraft, ImageLock, ImageClip;
    CMultiTrackBar opacitySlider;
    // Held by value after list and opacitySlider, so the hooks are destroyed before those two.
    // Keep that order if a hook's callback reaches either of them.
    CHookMessage hooks[3];
    CCustomLayer presets[kCustomLayerCount];
    uint8_t pressedButton = 0;
    uint32_t pressTime = 0;
    // A layer index, with -1 for no preview because 0 is a valid index. Code that ends a preview
    // has to store -1: a reset to 0 would leave IsLayerHighlighted answering true.
    int32_t previewedLayer = -1;
    bool pointerInside = false;

    void FormCreate(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);
    void FormDblClick(platform::TObject* sender);
    void PaintBoxAlphaMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                platform::TShiftState shift, int x, int y);
    void PaintBoxAlphaMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void PaintBoxAlphaMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                              int x, int y);
    void ComboBoxModeSelect(platform::TObject* sender);
    void CheckBoxLockClick(platform::TObject* sender);
    void CheckBoxProtectClick(platform::TObject* sender);
    void LayerItemClick(platform::TObject* sender);
    void EditItemClick(platform::TObject* sender);
    void ConvertItemClick(platform::TObject* sender);
    void SpeedButtonAddCustomClick(platform::TObject* sender);
    void LayerAddCustomCurrentItemClick(platform::TObject* sender);

    // Menu items and buttons (form_layer_handlers.cpp).
    void LayerAdd1ItemClick(platform::TObject* sender);
    void LayerAdd8ItemClick(platform::TObject* sender);
    void LayerAdd32ItemClick(platform::TObject* sender);
    void LayerAddVectorItemClick(platform::TObject* sender);
    void SpeedButtonAdd1Click(platform::TObject* sender);
    void SpeedButtonAdd8Click(platform::TObject* sender);
    void SpeedButtonAdd32Click(platform::TObject* sender);
    void SpeedButtonAddVectorClick(platform::TObject* sender);
    void SpeedButtonRemoveClick(platform::TObject* sender);
    void LayerDeleteItemClick(platform::TObject* sender);
    void LayerPropertyItemClick(platform::TObject* sender);
    void LayerCopyItemClick(platform::TObject* sender);
    void LayerRasterItemClick(platform::TObject* sender);
    void LayerClippingItemClick(platform::TObject* sender);
    void LayerMaskItemClick(platform::TObject* sender);
    void LayerMaskInverseItemClick(platform::TObject* sender);
    void Convert1bppItemClick(platform::TObject* sender);
    void Convert8bppItemClick(platform::TObject* sender);
    void Convert32bppItemClick(platform::TObject* sender);
    void ConvertHalftoneItemClick(platform::TObject* sender);
    void ConvertAlphaItemClick(platform::TObject* sender);
    void ConvertBrightItemClick(platform::TObject* sender);
    void EditCombineItemClick(platform::TObject* sender);
    void EditZoomItemClick(platform::TObject* sender);
    void EditRotateMirrorItemClick(platform::TObject* sender);
    void EditRotateUpsideItemClick(platform::TObject* sender);
    void EditRotateRightItemClick(platform::TObject* sender);
    void EditRotateLeftItemClick(platform::TObject* sender);
    void EditRotate180ItemClick(platform::TObject* sender);
    void EditRotateRadItemClick(platform::TObject* sender);
    void EditExtendItemClick(platform::TObject* sender);
    void EditShrinkItemClick(platform::TObject* sender);
    void EditHomogenItemClick(platform::TObject* sender);
    void EditFore2LayerItemClick(platform::TObject* sender);
    void EditLayer2ForeItemClick(platform::TObject* sender);
    void PopupFore2LayerClick(platform::TObject* sender);
    void PopupLayer2ForeClick(platform::TObject* sender);
    void ScrollBarYChange(platform::TObject* sender);

    void DrawList();
    void DrawOpacitySlider();
    void UpdateControls();
    void ScrollToActiveLayer();
    void UpdateStatusLine();
    void TrackPointer();
    void ChooseCursor();
    // Tests the stored index and changes nothing, so it can be asked at any point, painting
    // included.
    bool IsLayerHighlighted() const { return previewedLayer != -1; }
    void EndLayerPreview();
    void SavePlacement();
    void ResetPosition();

    // The commands behind the menus and buttons.
    void AddLayer(uint8_t kind);
    // The kind passed to AddLayer is 0 for 1 bit, 1 for 8 bit, 2 for 32 bit and 3 for a vector
    // layer. The number in the method's name is the depth, not the code: AddLayer8 passes 1.
    void AddLayer1() { AddLayer(0); }
    void AddLayer8() { AddLayer(1); }
    void AddLayer32() { AddLayer(2); }
    void AddVectorLayer() { AddLayer(3); }
    // Codes 0 to 2 name the same depths as in AddLayer, but 3 means the halftone fix here and a
    // vector layer there, so the two sets can't be exchanged.
    void ConvertTo1bpp() { Convert(0); }
    void ConvertTo8bpp() { Convert(1); }
    void ConvertTo32bpp() { Convert(2); }
    void FixHalftone() { Convert(3); }
    void AddCustomLayer(int32_t index);
    void DeleteActiveLayer(bool ask);
    void Convert(int32_t what);
    void CombineDown();
    void ResizeActiveLayer();
    // This command and the halftone and colour ones below take the layer's index, so they can
    // serve a layer other than the active one. The commands without an index have no such choice.
    void EditLayerProperties(int32_t index);
    void ShowHalftoneDialog(int32_t index);
    // The foreground colour into the layer's colour, or the layer's colour into the foreground colour.
    void ForeToLayer(int32_t index);
    void LayerToFore(int32_t index);
    // The menu item of that name, or null.
    platform::TMenuItem* Item(const std::string& name) const;

private:
    void BuildMenus();
    void BuildIcons();
    // The item is named by a string, so the compiler can't catch a misspelt or renamed one. When a
    // menu item's name changes, change the name passed here as well.
    void Bind(const std::string& name, std::function<void()> handler);
    void Apply(uint32_t flags);
    void RefreshAfterStackChange();
};

// A raw pointer that is not valid until the window has been created at start, so code that may run
// earlier must not go through it.
extern TFormLayer* FormLayer;

}  // namespace tavu
