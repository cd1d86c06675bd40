// The scale dialog ("拡大縮小"): horizontal and vertical percentages for the selected objects, kept
// equal while "縦横比を合わせる" is ticked.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;
}  // namespace platform

namespace tavu {

class TFormZoom : public platform::TForm {
public:
    TFormZoom();
    ~TFormZoom() override;

    platform::TLabel* LabelX;
    platform::TEdit* EditX;
    platform::TLabel* LabelXPercent;
    platform::TLabel* LabelY;
    platform::TEdit* EditY;
    platform::TLabel* LabelYPercent;
    platform::TCheckBox* CheckBox;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    // Both edits at "100" and the caption given.
    void Prepare(const std::string& caption);
    // The two percentages; false when either is not a number or is at or below 0.
    bool ReadPercents(double* x, double* y) const;

    void FormActivate(platform::TObject* sender);
    void EditXKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditYKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void BitBtnOkClick(platform::TObject* sender);
};

extern TFormZoom* FormZoom;

}  // namespace tavu
