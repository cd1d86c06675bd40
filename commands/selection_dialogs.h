// The small dialogs of the selection and layer-region commands: the pixel amount of extend, shrink
// and blur (TFormSelectExtend, with its millimetre readout), the border band (TFormSelectBorder),
// how selections are shown (TFormSelectMode), and the modeless
// colour-range window (TFormSelectRange) with its preview of the document's colour-range mask.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "image/image8.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TTrackBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaEngine;
class CMangaSystem;

// "( 0.42 mm )": the pixels as millimetres at the resolution.
std::string MillimetreLabel(int32_t pixels, int32_t dpi);

class TFormSelectExtend : public platform::TForm {
public:
    TFormSelectExtend();
    ~TFormSelectExtend() override;

    platform::TEdit* Edit;
    platform::TUpDown* UpDownPixel;
    platform::TLabel* Label1;
    platform::TLabel* LabelMm;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    // The readout for the active document; nothing without one.
    void UpdateMmLabel();
    int32_t Pixels() const;
};

class TFormSelectBorder : public platform::TForm {
public:
    TFormSelectBorder();
    ~TFormSelectBorder() override;

    platform::TComboBox* ComboBox;
    platform::TEdit* Edit;
    platform::TUpDown* UpDownPixel;
    platform::TLabel* LabelMm;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    void EditKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void UpdateMmLabel();
};

class TFormSelectMode : public platform::TForm {
public:
    TFormSelectMode();
    ~TFormSelectMode() override;

    platform::TLabel* LabelEmphasis;
    platform::TLabel* LabelTrans;
    platform::TTrackBar* TrackBarAlpha;
    platform::TLabel* LabelAlpha;
    platform::TLabel* LabelColor;
    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelQuickMask;
    platform::TLabel* LabelQuickTrans;
    platform::TTrackBar* TrackBarAlpha2;
    platform::TLabel* LabelAlpha2;
    platform::TLabel* LabelQuickColor;
    platform::TPaintBox* PaintBox2;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar1;

    uint32_t emphasisColor = 0xff0000ff;
    uint32_t quickMaskColor = 0xffff0000;

    void Load(const CMangaSystem& settings);
    // Opacities clamped to 16 .. 240, colours opaque.
    void Store(CMangaSystem* settings) const;
    // A swatch was clicked: the colour chooser on its colour (0 emphasis, 1 quick mask).
    void ChooseColor(int32_t which);
    void Redraw();
};

class TFormSelectRange : public platform::TForm {
public:
    static constexpr int32_t kPreviewLeft = 8, kPreviewTop = 8, kPreviewSize = 240;

    TFormSelectRange();
    ~TFormSelectRange() override;

    platform::TPaintBox* PaintBox;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    CImage32 preview;
    CImage8 previewMask;
    int32_t offsetX = 0, offsetY = 0;
    double scaleX = 1.0, scaleY = 1.0;
    int32_t lastX = 0, lastY = 0;

    // Shown by the event flag of the colour-range commands: opened (resetting the controller) when
    // hidden, then the preview rebuilt and drawn.
    void ShowForDocument();
    void UpdatePreviewMask();
    void DrawPreview();
    // A window point in canvas coordinates.
    void WindowToCanvas(int32_t x, int32_t y, int32_t* cx, int32_t* cy) const;
    void PickAt(int32_t x, int32_t y);
    void ShowColourAt(int32_t x, int32_t y);
    void Apply();
};

TFormSelectExtend& SelectExtendForm();
TFormSelectBorder& SelectBorderForm();
TFormSelectMode& SelectModeForm();
TFormSelectRange& SelectRangeForm();

}  // namespace tavu
