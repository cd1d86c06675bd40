// The object fill window ("オブジェクトの塗り設定"): the fills of the current object of the active
// vector layer, shown while the object window is shown and the current object is a shape with at
// least one fill. The current fill can be deleted, fills shown, hidden and reordered, and a
// gradient's shape, wrapping and colour mode edited in the fill property dialog ("塗り設定").
#pragma once

#include <cstdint>
#include <memory>

#include "image/image_view.h"
#include "panels/layers/object_filler_view.h"
#include "platform/forms_form.h"
#include "platform/forms_scroll_bar.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPaintBox;
class TScrollBar;
class TStatusBar;
class TTabSheet;
class TTimer;
}  // namespace platform

namespace tavu {

class TFormObjectFiller : public platform::TForm {
public:
    TFormObjectFiller();
    ~TFormObjectFiller() override;

    platform::TStatusBar* StatusBar;
    platform::TScrollBar* ScrollBarY;
    platform::TMainMenu* MainMenu;
    platform::TMenuItem* FillItem;
    platform::TMenuItem* FillDeleteItem;
    platform::TTimer* TimerVisible;

    std::unique_ptr<CMangaViewFiller> view;
    bool visibleFlag = false;

    void FormCreate(platform::TObject* sender);
    void FormDestroy(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void DrawList();
    void ScrollBarYScroll(platform::TObject* sender, platform::TScrollCode code, int& pos);
    void TimerVisibleTimer(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                       int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                     int y);
    void FormDblClick(platform::TObject* sender);
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormMouseWheelDown(platform::TObject* sender, platform::TShiftState shift, platform::TPoint pos,
                            bool& handled);
    void FormMouseWheelUp(platform::TObject* sender, platform::TShiftState shift, platform::TPoint pos,
                          bool& handled);
    void FillItemClick(platform::TObject* sender);
    void FillDeleteItemClick(platform::TObject* sender);
    void PlaceAboveObjectWindow();
    void SaveSettings();
};

class TFormFillerProperty : public platform::TForm {
public:
    TFormFillerProperty();
    ~TFormFillerProperty() override;

    platform::TPageControl* PageControl;
    platform::TTabSheet* TabSheetGrad;
    platform::TLabel* LabelGradType;
    platform::TComboBox* ComboBoxGradType;
    platform::TLabel* LabelGradWrap;
    platform::TComboBox* ComboBoxGradWrap;
    platform::TLabel* LabelGradFill;
    platform::TComboBox* ComboBoxGradFill;
    platform::TPaintBox* PaintBoxGrad;
    platform::TBitBtn* BitBtn1;
    platform::TBitBtn* BitBtn2;
    platform::TStatusBar* StatusBar;

    CImageView preview;
    uint32_t colorA = 0xFF000000;
    uint32_t colorB = 0xFFFFFFFF;

    void FormCreate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void UpdatePreview();
    void PaintPreview();
};

extern TFormObjectFiller* FormObjectFiller;
extern TFormFillerProperty* FormFillerProperty;

}  // namespace tavu
