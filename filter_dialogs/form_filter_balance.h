// Colour balance: three drawn sliders from -255 to 255 (cyan to red, magenta to green, yellow to
// blue), the mix type, and "several channels at once"; without it, dragging one slider puts the
// others back to 0.
#pragma once

#include "filter_dialogs/filter_dialog.h"
#include "filters/color_balance.h"
#include "widgets/multi_track_bar.h"

namespace platform {
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TStatusBar;
}  // namespace platform

namespace tavu {

class TFormFilterBalance : public TFilterDialog {
public:
    TFormFilterBalance();

    platform::TLabel* LabelCyan;
    platform::TLabel* LabelRed;
    platform::TLabel* LabelMazenda;
    platform::TLabel* LabelGreen;
    platform::TLabel* LabelYellow;
    platform::TLabel* LabelBlue;
    platform::TEdit* Edit1;
    platform::TEdit* Edit2;
    platform::TEdit* Edit3;
    platform::TCheckBox* CheckBox;
    platform::TComboBox* ComboBoxType;
    platform::TButton* ButtonReset;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    CMultiTrackBar sliders[3];
    static constexpr int32_t kSliderX = 64, kSliderTop = 12, kSliderStep = 28;

    void ResetControls();
    TBalanceParams GetParams() const;
    void UpdateEdits();
    void PaintSliders();

    void FormMouseDown(int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(int x, int y);

protected:
    bool Handles(uint8_t kind) const override { return kind == 2; }
    void Prepare(TMDIChild*) override { ResetControls(); }
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
};

extern TFormFilterBalance* FormFilterBalance;

}  // namespace tavu
