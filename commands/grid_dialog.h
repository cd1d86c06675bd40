// The grid settings dialog: the grid's cell in pixels or in centimetres (one page each; the page
// shown when OK is pressed chooses the unit) and the interval of the emphasised lines.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TButton;
class TEdit;
class TLabel;
class TPageControl;
class TStatusBar;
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
    platform::TLabel* LabelWidth;
    platform::TEdit* EditWidthPixel;
    platform::TLabel* Label2;
    platform::TLabel* LabelHeight;
    platform::TEdit* EditHeightPixel;
    platform::TLabel* Label4;
    platform::TButton* ButtonResetPixel;
    platform::TLabel* LabelWidth2;
    platform::TEdit* EditWidthCm;
    platform::TLabel* Label7;
    platform::TLabel* LabelHeight2;
    platform::TEdit* EditHeightCm;
    platform::TLabel* Label8;
    platform::TButton* ButtonResetCm;
    platform::TLabel* LabelZoom;
    platform::TEdit* EditZoom;
    platform::TUpDown* UpDownZoom;
    platform::TLabel* LabelPixel;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    // The width edit of the page shown takes the focus with its text selected.
    void FormActivate(platform::TObject* sender);
    // The reset buttons change only the texts; nothing is kept until OK.
    void ButtonResetPixelClick(platform::TObject* sender);
    void ButtonResetCmClick(platform::TObject* sender);

    void Load(const CMangaSystem& settings);
    void Store(CMangaSystem* settings);
};

TFormGridSet& GridSetForm();

}  // namespace tavu
