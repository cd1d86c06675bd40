// The brush design dialog: the modal editor of one brush. SetBrush loads a brush into a working
// copy that drives a live preview; only after OK does the caller store the dialog's settings with
// GetBrush. It edits the name, style, size, minimum width, opacity, pressure exponent (a small curve
// box), the pressure switches, the soft edge, and the script or picture of program and bitmap brushes.
#pragma once

#include <cstdint>
#include <string>

#include "document/brush_info.h"
#include "image/image_view.h"
#include "platform/forms_form.h"
#include "widgets/multi_track_bar.h"

namespace platform {
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TStatusBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class TFormBrushDesign : public platform::TForm {
public:
    TFormBrushDesign();
    ~TFormBrushDesign() override;

    platform::TLabel* LabelName;
    platform::TEdit* EditName;
    platform::TLabel* LabelStyle;
    platform::TComboBox* ComboBoxType;
    platform::TLabel* LabelSize;
    platform::TComboBox* ComboBoxWidth;
    platform::TUpDown* UpDownSize;
    platform::TLabel* LabelPixle;
    platform::TLabel* LabelMin;
    platform::TPaintBox* PaintBoxMin;
    platform::TLabel* LabelMinValue;
    platform::TLabel* LabelAlpha;
    platform::TPaintBox* PaintBoxAlpha;
    platform::TLabel* LabelAlphaValue;
    platform::TLabel* LabelPressure;
    platform::TPaintBox* PaintBoxPress;
    platform::TCheckBox* CheckBoxPressSize;
    platform::TCheckBox* CheckBoxPressTrans;
    platform::TCheckBox* CheckBoxSoft;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TPaintBox* PaintBoxPrev;
    platform::TPanel* Panel;
    platform::TButton* Button;
    platform::TLabel* LabelFile;
    platform::TStatusBar* StatusBar;

    CBrushInfo WorkBrush;
    CMultiTrackBar SliderMin, SliderAlpha;
    uint32_t PreviewSeed = 0;
    CImageView CurveImage, PreviewImage;
    bool CurveDragging = false;
    // Where the script and picture files of installed brushes live (ending in the separator).
    std::string scriptFolder, bitmapFolder;

    void FormCreate(platform::TObject* sender);
    void FormShow(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void ComboBoxTypeSelect(platform::TObject* sender);
    void ComboBoxWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxWidthSelect(platform::TObject* sender);
    void CheckBoxPressSizeClick(platform::TObject* sender);
    void CheckBoxPressTransClick(platform::TObject* sender);
    void CheckBoxSoftClick(platform::TObject* sender);
    void PaintBoxMinMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                              int x, int y);
    void PaintBoxMinMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void PaintBoxMinMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                            int x, int y);
    void PaintBoxAlphaMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                platform::TShiftState shift, int x, int y);
    void PaintBoxAlphaMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void PaintBoxAlphaMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                              int x, int y);
    void EditNameKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ButtonClick(platform::TObject* sender);
    void SetBrush(const CBrushInfo& source);
    void GetBrush(CBrushInfo* destination);
    void ApplyStyle(CBrushInfo* brush);
    void UpdateFileButton();
    void ApplySizeText();
    void UpDownSizeClick(int32_t d);
    void RenderPreview();
    void PaintViews();
    void InstallScript();
    void LoadBitmap();
    // Curve box, in the box's own coordinates.
    void CurveMouseDown(bool left, int32_t x, int32_t y);
    void CurveMouseMove(int32_t x, int32_t y, bool leftHeld);
    void CurveMouseUp();
    // The chosen file of a program or bitmap brush; shared with the installers.
    void ChooseScript(const std::string& path);
    void ChooseBitmap(const std::string& path);

private:
    void CheckBoxClick(bool checked, bool CBrushInfo::*field);
    void SliderMouseDown(CMultiTrackBar* slider, int x, int y);
    void SliderMouseMove(CMultiTrackBar* slider, int x, int y);
    void SliderMouseUp(CMultiTrackBar* slider, double CBrushInfo::*field);
    int32_t StyleIndex() const;
    bool SizeText(double* size) const;
};

extern TFormBrushDesign* FormBrushDesign;

}  // namespace tavu
