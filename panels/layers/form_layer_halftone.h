// Two small dialogs of the layer panel: the halftone dialog, which sets an 8-bit layer's screen (on or
// off, dots or lines, the line count) and applies every change at once so the canvas and its own ramp
// preview show it while it is open; and the layer picker, a form made at start that no command opens.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TPaintBox;
}  // namespace platform

namespace tavu {

class CImage32;
class CMangaLayer;

// A horizontal ramp from white at the left to black at the right in the rectangle, passed through the
// layer's halftone screen when it has one (black where the screen sets a dot).
void DrawHalftoneRamp(CImage32* image, int32_t x, int32_t y, int32_t width, int32_t height, const CMangaLayer* layer);

class TFormLayerHalftone : public platform::TForm {
public:
    TFormLayerHalftone();
    ~TFormLayerHalftone() override;

    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelHalftone;
    platform::TCheckBox* CheckBoxHalftone;
    platform::TComboBox* ComboBoxHalftoneLine;
    platform::TLabel* LabelLine;
    platform::TComboBox* ComboBoxHalftoneType;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    CImageView preview;
    // The layer the dialog edits (the caller's); null outside a run.
    CMangaLayer* layer = nullptr;

    // The controls from the layer, without running their handlers.
    void LoadFromLayer(CMangaLayer* target);
    // The screen the controls describe; false when the line count is not a number.
    bool ReadScreen(uint8_t* type, int32_t* lines) const;
    void ApplyToLayer();
    void DrawPreview();

    void CheckBoxHalftoneClick(platform::TObject* sender);
    void ComboBoxHalftoneLineSelect(platform::TObject* sender);
    void ComboBoxHalftoneLineKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxHalftoneTypeSelect(platform::TObject* sender);
};

class TFormLayerSelect : public platform::TForm {
public:
    TFormLayerSelect();
    ~TFormLayerSelect() override;

    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelName;
    platform::TBitBtn* BitBtn1;
    platform::TBitBtn* BitBtn2;
    CImageView picture;

    void DrawPicture();
};

TFormLayerHalftone& LayerHalftoneForm();

}  // namespace tavu
