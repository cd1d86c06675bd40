// The layer window's "even out the area" dialog: the opacity (0 to 255) to which the painted area of
// the active layer is evened out, typed or set on a track bar, proposed from the foreground colour's
// darkness, with the value shown as a percentage.
#pragma once

#include <cstdint>

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TEdit;
class TLabel;
class TTrackBar;
}  // namespace platform

namespace tavu {

class TFormHomo : public platform::TForm {
public:
    TFormHomo();
    ~TFormHomo() override;

    platform::TLabel* LabelOpaque;
    platform::TEdit* EditValue;
    platform::TTrackBar* TrackBar;
    platform::TLabel* LabelValue;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    bool followingEdit = false;

    // The edit as a whole number within 0..255; 255 when it is not a number.
    int32_t GetValue() const;
    int32_t GetPercent() const { return GetValue() * 100 / 255; }
    void UpdatePercentLabel();
    void TrackBarChange(platform::TObject* sender);
    void EditValueKeyUp(platform::TObject* sender);
    // 255 minus the grey level of the colour.
    void SetFromForeColor(uint32_t colour);
};

extern TFormHomo* FormHomo;

}  // namespace tavu
