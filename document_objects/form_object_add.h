// The two add dialogs of the object window: "オブジェクトの追加" for the position and size of a new
// rectangle, ellipse, frame or rectangular frame (typed, centred on the view or on the canvas), and
// "多角形" for the diameter, roundness and corner count of a new gear-shaped star.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"
#include "widgets/unit_size_edit.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TPaintBox;
class TTabSheet;
class TTrackBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class TFormObjectAdd : public platform::TForm {
public:
    TFormObjectAdd();
    ~TFormObjectAdd() override;

    platform::TPageControl* PageControl;
    platform::TTabSheet* TabSheet;
    platform::TLabel* LabelPos;
    platform::TLabel* LabelX;
    platform::TEdit* EditX;
    platform::TComboBox* ComboBoxX;
    platform::TLabel* LabelY;
    platform::TEdit* EditY;
    platform::TComboBox* ComboBoxY;
    platform::TComboBox* ComboBoxPos;
    platform::TLabel* LabelSize;
    platform::TLabel* LabelW;
    platform::TEdit* EditW;
    platform::TComboBox* ComboBoxW;
    platform::TLabel* LabelH;
    platform::TEdit* EditH;
    platform::TComboBox* ComboBoxH;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CUnitSizeEdit position;
    CUnitSizeEdit size;
    int32_t dpi = 600;

    // Both binders show their pixels again at the new resolution.
    void SetDpi(int32_t resolution);
    // The position controls are live only for a typed position.
    void UpdatePositionControls();
    // A size at or below 0 keeps the dialog open.
    bool SizeIsValid() const;

    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void EditXKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditYKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditWKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditHKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxXSelect(platform::TObject* sender);
    void ComboBoxYSelect(platform::TObject* sender);
    void ComboBoxWSelect(platform::TObject* sender);
    void ComboBoxHSelect(platform::TObject* sender);
    void ComboBoxPosSelect(platform::TObject* sender);
    void BitBtnOkClick(platform::TObject* sender);
};

class TFormObjectAddPolygon : public platform::TForm {
public:
    TFormObjectAddPolygon();
    ~TFormObjectAddPolygon() override;

    platform::TPageControl* PageControl;
    platform::TTabSheet* TabSheetGear;
    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelR;
    platform::TEdit* EditR;
    platform::TComboBox* ComboBox;
    platform::TLabel* LabelRound;
    platform::TTrackBar* TrackBar;
    platform::TLabel* LabelPer;
    platform::TLabel* LabelNum;
    platform::TEdit* EditNum;
    platform::TUpDown* UpDown;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CUnitSizeEdit diameter;
    CImageView preview;
    int32_t dpi = 600;
    // The fill of the preview: the foreground colour and the fill anti-alias option.
    uint32_t previewColor = 0xFF000000;
    bool previewAA = false;

    void SetDpi(int32_t resolution);
    // Radius (half the diameter in pixels), roundness ratio and corner count; false when the
    // corner count or the diameter cannot be read or is out of range.
    bool GetShapeParams(double* radius, double* ratio, int32_t* corners) const;
    void DrawPreview();

    void FormCreate(platform::TObject* sender);
    void EditRKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxSelect(platform::TObject* sender);
    void TrackBarChange(platform::TObject* sender);
    void EditNumKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void UpDownMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                       int y);
    void PaintBoxPaint(platform::TObject* sender);
};

extern TFormObjectAdd* FormObjectAdd;
extern TFormObjectAddPolygon* FormObjectAddPolygon;

}  // namespace tavu
