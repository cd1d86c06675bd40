// Posterise: the number of levels per channel (2 to 256), previewed at every arrow click and key
// release; the number persists between uses.
#pragma once

#include "filter_dialogs/filter_dialog.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;
class TUpDown;
}  // namespace platform

namespace tavu {

class TFormFilterPoster : public TFilterDialog {
public:
    TFormFilterPoster();

    platform::TLabel* LabelStep;
    platform::TEdit* EditStep;
    platform::TUpDown* UpDownStep;
    platform::TCheckBox* CheckBoxPreview;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    int32_t Levels();

protected:
    bool Handles(uint8_t kind) const override { return kind == 1 || kind == 2; }
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;
    void FocusOnActivate() override;
};

extern TFormFilterPoster* FormFilterPoster;

}  // namespace tavu
