// The pattern paste dialog: the screen tone chosen in the brush window, shown as a sample, pasted
// into the active raster layer with an offset (dragged in the sample), a zoom, an angle, a density
// and, for colour patterns, a hue turn. Every change redraws a live preview in the document window;
// Cancel leaves the layer as it was, OK fills it through the texture fill command as one undo step.
// The loaded pattern stays in the dialog between pastes (the stamp tool's pattern mode draws with it).
#pragma once

#include <cstdint>
#include <string>

#include "filters/texture_fill.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"
#include "image/image_view.h"
#include "image/mipmap_tile.h"
#include "platform/forms_form.h"
#include "platform/forms_up_down.h"
#include "widgets/multi_track_bar.h"

namespace platform {
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class TFormTextureProperty : public platform::TForm {
public:
    TFormTextureProperty();
    ~TFormTextureProperty() override;

    platform::TPaintBox* PaintBox;
    platform::TStatusBar* StatusBar;
    platform::TGroupBox* GroupBox;
    platform::TLabel* LabelZoom;
    platform::TComboBox* ComboBoxZoom;
    platform::TLabel* LabelBai;
    platform::TLabel* LabelAngle;
    platform::TPaintBox* PaintBoxDeg;
    platform::TEdit* EditDeg;
    platform::TUpDown* UpDownDeg;
    platform::TLabel* LabelDeg;
    platform::TCheckBox* CheckBox45;
    platform::TLabel* LabelDensity;
    platform::TPaintBox* PaintBoxFillAlpha;
    platform::TEdit* EditFillAlpha;
    platform::TUpDown* UpDownFillAlpha;
    platform::TLabel* Label2;
    platform::TLabel* LabelHue;
    platform::TPaintBox* PaintBoxColor;
    platform::TLabel* LabelColor;
    platform::TLabel* LabelX;
    platform::TLabel* LabelY;
    platform::TButton* ButtonReset;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TCheckBox* CheckBoxSelect;

    CImageView composed;
    CImageView sample;
    int32_t depth = 32;
    CImage32 pattern32;
    CImage8 pattern8;
    CImage1 pattern1;
    std::string patternPath;
    CImageTile32 fill32;
    CImageTile8 fill8;
    CImageTile1 fill1;
    CMangaMipmap32 levels32;
    CMangaMipmap8 levels8;
    CMangaMipmap1 levels1;
    double offsetX = 0, offsetY = 0;
    int32_t lastX = 0, lastY = 0;
    bool dragging = false;
    CMultiTrackBar densitySlider, hueSlider, angleSlider;

    void FormCreate(platform::TObject* sender);
    void FormShow(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void PaintBoxMouseDown(platform::TObject*, platform::TMouseButton, platform::TShiftState, int x, int y);
    void PaintBoxMouseMove(platform::TObject*, platform::TShiftState, int x, int y);
    void PaintBoxMouseUp(platform::TObject*, platform::TMouseButton, platform::TShiftState, int, int);
    void PaintBoxFillAlphaMouseDown(platform::TObject*, platform::TMouseButton, platform::TShiftState, int x, int y);
    void PaintBoxFillAlphaMouseMove(platform::TObject*, platform::TShiftState, int x, int y);
    void PaintBoxFillAlphaMouseUp(platform::TObject*, platform::TMouseButton, platform::TShiftState, int, int);
    void UpDownFillAlphaClick(platform::TObject*, platform::TUDBtnType);
    void EditFillAlphaKeyUp(platform::TObject*, uint16_t&, platform::TShiftState);
    void PaintBoxColorMouseDown(platform::TObject*, platform::TMouseButton, platform::TShiftState, int x, int y);
    void PaintBoxColorMouseMove(platform::TObject*, platform::TShiftState, int x, int y);
    void PaintBoxColorMouseUp(platform::TObject*, platform::TMouseButton, platform::TShiftState, int, int);
    void PaintBoxDegMouseDown(platform::TObject*, platform::TMouseButton, platform::TShiftState, int x, int y);
    void PaintBoxDegMouseMove(platform::TObject*, platform::TShiftState, int x, int y);
    void PaintBoxDegMouseUp(platform::TObject*, platform::TMouseButton, platform::TShiftState, int, int);
    void UpDownDegClick(platform::TObject*, platform::TUDBtnType);
    void EditDegKeyUp(platform::TObject*, uint16_t&, platform::TShiftState);
    void CheckBox45Click(platform::TObject*);
    void CheckBoxSelectClick(platform::TObject*);
    void ComboBoxZoomSelect(platform::TObject*);
    void ComboBoxZoomKeyUp(platform::TObject*, uint16_t&, platform::TShiftState);
    void ButtonResetClick(platform::TObject*);

    // Makes the pattern file the paste source at its own depth; false (source emptied, path
    // forgotten so that a retry reads again) when it cannot be read, with its reader's reason in *why
    // (when given).
    bool LoadPasteSource(const std::string& path, int32_t sampleWidth, int32_t sampleHeight,
                         std::string* why = nullptr);
    void ReleaseSource1Bit();
    void ReleaseSource8Bit();
    void ReleaseSource32Bit();
    void BuildFillSource(int32_t bits);
    void ResetForNewPattern();

    int32_t GetDensity() const;
    double GetZoom() const;
    void UpdateLabels();
    void UpdatePreview(bool fast);
    void Paint();
    void PaintDensitySlider();
    void PaintHueSlider();
    void PaintAngleSlider();
    double Angle() const { return angleSlider.GetValue(0); }
    double Hue() const { return hueSlider.GetValue(0); }

    // Shows the dialog on the loaded source over the active document and pastes on OK. Answers true
    // when the layer was filled.
    bool RunPaste(platform::TForm* owner);

private:
    void SliderDown(CMultiTrackBar& slider, int x, int y, bool previewIt);
};

extern TFormTextureProperty* FormTextureProperty;

// Draws the live preview of the paste into the active document window (nothing without one).
void PreviewPastePattern(TFormTextureProperty* dialog, bool fast);

}  // namespace tavu
