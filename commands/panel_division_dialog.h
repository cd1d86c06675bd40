// The panel-division dialog ("コマ分割") of the document window's context menus: rows and columns of
// the grid, the margins between cells and their unit. OK is enabled only for more than one cell;
// the margins come from the settings when the dialog is first shown and on its reset button.
#pragma once

#include <cstdint>

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaSystem;

class TFormKomaDiv : public platform::TForm {
public:
    TFormKomaDiv();
    ~TFormKomaDiv() override;

    platform::TLabel* LabelRow;
    platform::TEdit* EditRow;
    platform::TUpDown* UpDownRow;
    platform::TLabel* LabelColumn;
    platform::TEdit* EditColumn;
    platform::TUpDown* UpDownColumn;
    platform::TLabel* LabelMarginX;
    platform::TEdit* EditMarginX;
    platform::TLabel* LabelMarginY;
    platform::TEdit* EditMarginY;
    platform::TComboBox* ComboBoxUnit;
    platform::TButton* ButtonReset;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    bool loaded = false;

    void LoadMargins(const CMangaSystem& settings);
    void UpdateOk();
    int32_t Rows() const;
    int32_t Columns() const;
    int32_t MarginX() const;
    int32_t MarginY() const;
    // 0 millimetres, 1 pixels.
    int32_t Unit() const;
};

TFormKomaDiv& KomaDivForm();

// "&Divide...": the dialog, then the grid division of the rectangular panel at the canvas point.
void CmdDivideFrameGrid(int32_t x, int32_t y);
// "Divide &Row" and "Divide &Column" at the canvas point.
void CmdDivideFrameAtPoint(int32_t x, int32_t y, bool horizontal);

}  // namespace tavu
