// The palette window: six palette sets of named colours, one shown at a time as a swatch grid. A left
// click picks a swatch as the foreground colour, a right click as the background colour, a right drag
// moves a swatch; "+" adds the foreground colour, "-" deletes the selected entry, a double click edits
// the entry under the pointer. Each set lives in its own file, read at creation and written at close.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_view.h"
#include "panels/brushes/manga_palette.h"
#include "panels/brushes/palette_view.h"
#include "platform/forms_form.h"
#include "widgets/tool_window.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TScrollBar;
class TSpeedButton;
class TStatusBar;
}  // namespace platform

namespace tavu {

// The entry dialog: name and red, green and blue of one palette entry.
class TFormPaletteProp : public platform::TForm {
public:
    TFormPaletteProp();
    ~TFormPaletteProp() override;

    platform::TLabel* LabelName;
    platform::TEdit* EditName;
    platform::TLabel* Label1;
    platform::TEdit* EditR;
    platform::TLabel* Label2;
    platform::TEdit* EditG;
    platform::TLabel* Label3;
    platform::TEdit* EditB;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    void FormActivate(platform::TObject* sender);
    // Fills the four edits from an entry.
    void SetEntry(const CMangaPalette& entry);
    // Reads the four edits into entry. False, leaving entry alone, when a channel is not a number.
    bool GetEntry(CMangaPalette* entry) const;
};

class TFormPalette : public TToolWindow {
public:
    TFormPalette();
    ~TFormPalette() override;

    platform::TPanel* Panel;
    platform::TSpeedButton* SpeedButtonAdd;
    platform::TSpeedButton* SpeedButtonDelete;
    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelName;
    platform::TComboBox* ComboBox;
    platform::TStatusBar* StatusBar;
    platform::TScrollBar* ScrollBar;

    bool rightButton = false;
    CPaletteSet sets[6];
    CMangaPaletteView view;
    CImageView foreSwatch;
    bool pointerInside = false;
    // A set whose file exists but could not be read is left alone at close unless the user changed it.
    bool setDamaged[6] = {};
    bool setChanged[6] = {};

    void FormCreate(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);
    void FormDblClick(platform::TObject* sender);
    void ComboBoxSelect(platform::TObject* sender);
    void SpeedButtonAddClick(platform::TObject* sender);
    void SpeedButtonDeleteClick(platform::TObject* sender);

    static std::string GetSetFilePath(int32_t set);
    void LoadSets();
    // Placement, then every set: written when it has entries, its file deleted when it is empty. A
    // failed write or delete is shown; false when anything failed.
    bool SaveState();
    void PlaceDefault();
    void TrackHover();
    void UpdateSetCombo();
    void Redraw();
    void UpdateStatus();
    void SelectEntry(int32_t index);
    void ApplyViewAction(const TPaletteAction& action);
    // The set chosen in the combo box (0 when none is).
    int32_t CurrentSet() const;
};

extern TFormPalette* FormPalette;
extern TFormPaletteProp* FormPaletteProp;

}  // namespace tavu
