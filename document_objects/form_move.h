// The move dialog ("移動量"): a horizontal and a vertical distance, each in pixels, centimetres or
// inches at the dialog's resolution, kept in pixels whatever unit shows.
#pragma once

#include <cstdint>

#include "platform/forms_form.h"
#include "widgets/unit_size_edit.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace platform

namespace tavu {

class TFormMove : public platform::TForm {
public:
    TFormMove();
    ~TFormMove() override;

    platform::TLabel* LabelX;
    platform::TEdit* EditX;
    platform::TComboBox* ComboBoxX;
    platform::TLabel* LabelY;
    platform::TEdit* EditY;
    platform::TComboBox* ComboBoxY;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CUnitSizeEdit size;
    int32_t dpi = 600;
    // Set while the caller prepares the dialog.
    bool initializing = false;

    // The resolution and both distances back at 0 pixels.
    void Reset(int32_t resolution);
    double OffsetX() const { return size.widthPixels; }
    double OffsetY() const { return size.heightPixels; }

    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void EditXKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditYKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxXSelect(platform::TObject* sender);
    void ComboBoxYSelect(platform::TObject* sender);
};

extern TFormMove* FormMove;

}  // namespace tavu
