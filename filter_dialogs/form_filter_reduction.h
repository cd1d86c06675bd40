// Colour reduction: the number of colours (2 to 256) for the whole 32-bit layer. No preview; one
// undo step holds the whole layer.
#pragma once

#include "filter_dialogs/filter_dialog.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TLabel;
class TUpDown;
}  // namespace platform

namespace tavu {

class TFormFilterReduction : public TFilterDialog {
public:
    TFormFilterReduction();

    platform::TLabel* LabelColor;
    platform::TComboBox* ComboBoxColor;
    platform::TUpDown* UpDown;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    void Execute() override;

protected:
    bool Handles(uint8_t kind) const override { return kind == 2; }
    void RunPreview(const TFilterTarget&, CMangaView&, uint8_t, double) override {}
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
};

extern TFormFilterReduction* FormFilterReduction;

}  // namespace tavu
