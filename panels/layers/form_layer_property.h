// The layer properties dialog: a layer's name, opacity, blend mode, colour, halftone screen,
// anti-aliasing override and draft flag. Opacity, mode, colour, anti-aliasing and draft are written
// into the layer while the dialog is open so the canvas shows them; OK keeps them and records one undo
// step, Cancel puts every property back as it was.
#pragma once

#include <cstdint>

#include "document/manga_layer_prop.h"
#include "image/image32.h"
#include "image/image_view.h"
#include "platform/forms_form.h"
#include "support/color_palette.h"
#include "widgets/multi_track_bar.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPaintBox;
class TPopupMenu;
class TSpeedButton;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CMangaLayer;

class TFormLayerProperty : public platform::TForm {
public:
    TFormLayerProperty();
    ~TFormLayerProperty() override;

    platform::TLabel* LabelName;
    platform::TLabel* LabelTrans;
    platform::TEdit* EditName;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TLabel* LabelOp;
    platform::TComboBox* ComboBoxMode;
    platform::TPaintBox* PaintBoxAlpha;
    platform::TLabel* LabelAlpha;
    platform::TLabel* LabelColor;
    platform::TPaintBox* PaintBoxPreview;
    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelImage;
    platform::TStatusBar* StatusBar;
    platform::TLabel* LabelHalftone;
    platform::TComboBox* ComboBoxHalftoneLine;
    platform::TLabel* LabelLine;
    platform::TLabel* LabelAA;
    platform::TComboBox* ComboBoxAA;
    platform::TLabel* LabelR;
    platform::TLabel* LabelG;
    platform::TLabel* LabelB;
    platform::TCheckBox* CheckBoxHalftone;
    platform::TCheckBox* CheckBoxDraft;
    platform::TSpeedButton* SpeedButton;
    platform::TPopupMenu* PopupMenu;
    platform::TLabel* LabelDensity;
    platform::TComboBox* ComboBoxHalftoneType;
    // Hidden: they only give the colour picker's square and hue strip their places on the form.
    platform::TPaintBox* PaintBoxGrad;
    platform::TPaintBox* PaintBoxHue;

    CColorPalette picker;

    CMultiTrackBar opacitySlider;
    CImageView swatch;
    CImageView preview;
    int32_t previewX = 0;
    int32_t previewY = 0;
    CImage32 layerPicture;
    TMangaLayerProp savedProp;
    // The layer being edited (previews, restore and commit all address it); null outside a run.
    CMangaLayer* layer = nullptr;

    void LoadFromLayer(CMangaLayer* target);
    void StoreToProp(TMangaLayerProp& prop) const;
    void UpdateHalftoneEnabling();
    void PaintControls();
    // The halftone screen the controls describe; false when the line count is not a number.
    bool ReadHalftone(uint8_t* type, int32_t* lines) const;

    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                       int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                     int y);
    void PaintBoxClick(platform::TObject* sender);
    // The picker's colour into the edited layer, when the layer has a colour.
    void ApplyPaletteColor();
    void ComboBoxModeSelect(platform::TObject* sender);
    void ComboBoxAASelect(platform::TObject* sender);
    void CheckBoxHalftoneClick(platform::TObject* sender);
    void PaintBoxPreviewMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                  platform::TShiftState shift, int x, int y);
    void PaintBoxPreviewMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void SpeedButtonClick(platform::TObject* sender);

private:
    // The live part of a change: into the layer, and the canvas redrawn.
    void ApplyLive();
};

TFormLayerProperty& LayerPropertyForm();

}  // namespace tavu
