// The grid settings dialog: the grid's cell in pixels or in centimetres (one page each; the page
// shown when OK is pressed chooses the unit) and the interval of the emphasised lines.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaSystem;

class TFormGridSet : public platform::TForm {
public:
    TFormGridSet();
    ~TFormGridSet() override;

    platform::TPageControl* PageControl;
    platform::TTabSheet* TabSheetPixel;
    platform::TTabSheet* TabSheetCm;
    platform::TEdit* EditWidthPixel;
    platform::TEdit* EditHeightPixel;
    platform::TEdit* EditWidthCm;
    platform::TEdit* EditHeightCm;
    platform::TLabel* LabelZoom;
    platform::TEdit* EditZoom;
    platform::TUpDown* UpDownZoom;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    void Load(const CMangaSystem& settings);
    void Store(CMangaSystem* settings);
};

TFormGridSet& GridSetForm();

}  // namespace tavu
