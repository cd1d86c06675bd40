// The mosaic dialog: cell width and height of 2 to 255 pixels (kept equal while "Sync" is checked),
// how a selection mixes the cells, and a preview once the sizes have rested for half a second.
#pragma once

#include "filter_dialogs/filter_dialog.h"
#include "image/image_tile.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TTimer;
class TUpDown;
}  // namespace platform

namespace tavu {

class TFormFilterMosaic : public TFilterDialog {
public:
    TFormFilterMosaic();

    platform::TLabel* LabelWidth;
    platform::TEdit* EditX;
    platform::TUpDown* UpDownX;
    platform::TLabel* LabelUnitX;
    platform::TLabel* LabelHeight;
    platform::TEdit* EditY;
    platform::TUpDown* UpDownY;
    platform::TLabel* LabelUnitY;
    platform::TCheckBox* CheckBoxSync;
    platform::TLabel* LabelMask;
    platform::TComboBox* ComboBoxType;
    platform::TCheckBox* CheckBoxPreview;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TTimer* TimerUpdate;

    TPreviewPacer pacer;
    int32_t previewedX = 0;
    int32_t previewedY = 0;

    void TimerUpdateTimer(platform::TObject* sender);

protected:
    bool Handles(uint8_t kind) const override { return kind == 1 || kind == 2; }
    void Prepare(TMDIChild* child) override;
    void PreviewArea(TMDIChild* child, TFilterTarget* target) override;
    void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) override;
    void RunApply(const TFilterTarget& target, CMangaLayer& layer) override;
    TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) override;
    int64_t PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) override;

private:
    void SizeChanged(bool width);
    void Run(const TFilterTarget& target, CImageTile32* grid32, CImageTile8* grid8, int32_t cw, int32_t ch);
};

extern TFormFilterMosaic* FormFilterMosaic;

}  // namespace tavu
