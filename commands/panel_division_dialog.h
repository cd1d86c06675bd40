// The panel-division dialog ("コマ分割") of the document window's context menus: rows and columns of
// the grid, the gaps between the new panels and their unit, with a schematic preview of the grid.
// OK is enabled only for more than one cell; the gaps come from the settings on the dialog's first
// activation and on its reset button, and otherwise keep what the user entered last.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaSystem;

class TFormKomaDiv : public platform::TForm {
public:
    TFormKomaDiv();
    ~TFormKomaDiv() override;

    platform::TGroupBox* GroupBoxDiv;
    platform::TLabel* LabelRow;
    platform::TEdit* EditRow;
    platform::TUpDown* UpDownRow;
    platform::TLabel* LabelColumn;
    platform::TEdit* EditColumn;
    platform::TUpDown* UpDownColumn;
    platform::TGroupBox* GroupBoxMargin;
    platform::TLabel* LabelMarginX;
    platform::TEdit* EditFrameMarginX;
    platform::TUpDown* UpDownFrameMarginX;
    platform::TLabel* LabelMarginY;
    platform::TEdit* EditFrameMarginY;
    platform::TUpDown* UpDownFrameMarginY;
    platform::TLabel* LabelUnit;
    platform::TComboBox* ComboBoxFrameMarginUnit;
    platform::TButton* ButtonInit;
    platform::TPaintBox* PaintBox;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CImageView preview;
    bool firstActivation = true;

    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void EditRowKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditColumnKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void UpDownRowMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                          int x, int y);
    void UpDownColumnMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                             int x, int y);
    void ButtonInitClick(platform::TObject* sender);

    // The gaps and their unit from the settings.
    void ResetMargins();
    void UpdateOkButton();
    void DrawPreview();
    int32_t Rows();
    int32_t Columns();
    // The gaps as decimal integers; a text that is not one keeps the gap the field held.
    void ReadMargins(int32_t* x, int32_t* y) const;
    // 0 millimetres, 1 pixels.
    int32_t Unit() const;
};

TFormKomaDiv& KomaDivForm();

// "&Divide...": the dialog, then the grid division of the rectangular panel at the canvas point.
void CmdDivideFrameGrid(int32_t x, int32_t y);
// "Divide &Row" and "Divide &Column" at the canvas point.
void CmdDivideFrameAtPoint(int32_t x, int32_t y, bool horizontal);

}  // namespace tavu
