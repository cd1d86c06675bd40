// The preferences dialog. Its shortcut page gives each command a key with an optional Shift, lists the
// assignments that collide and resets all keys; it edits the live shortcut table in place, and the
// preferences command puts the table back unless the dialog closes with OK. The other pages hold the
// automatic thumbnail, text and backup options, the labels of the brush, pattern and palette sets, the
// candidate layer names and a few view and pen options; the preferences command fills and reads them.
//
// OK is enabled exactly while both folder names in use are valid and no two commands share a key,
// checked again after every change, whatever the change was.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TPageControl;
class TStatusBar;
class TTabSheet;
class TUpDown;
}  // namespace platform

namespace tavu {

class TFormEnv : public platform::TForm {
public:
    TFormEnv();
    ~TFormEnv() override;

    platform::TPageControl* PageControl;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    platform::TTabSheet* TabSheetAuto;
    platform::TGroupBox* GroupBoxThumb;
    platform::TCheckBox* CheckBoxThumb;
    platform::TCheckBox* CheckBoxThumbFolder;
    platform::TLabel* LabelFolder;
    platform::TEdit* EditFolderThumb;
    platform::TLabel* LabelLong;
    platform::TComboBox* ComboBoxLong;
    platform::TLabel* LabelPixel;
    platform::TGroupBox* GroupBoxText;
    platform::TCheckBox* CheckBoxText;
    platform::TGroupBox* GroupBoxBackup;
    platform::TCheckBox* CheckBoxBackup;
    platform::TLabel* LabelFolderBackup;
    platform::TEdit* EditFolderBackup;

    platform::TTabSheet* TabSheetShortcut;
    platform::TLabel* LabelAction;
    platform::TComboBox* ComboBoxAction;
    platform::TLabel* LabelKey;
    platform::TComboBox* ComboBoxKey;
    platform::TCheckBox* CheckBoxShift;
    platform::TLabel* LabelContend;
    platform::TMemo* MemoContend;
    platform::TButton* ButtonShortcutInit;

    // The label page: columns brush, pattern, palette; rows "--" and "A" to "E".
    platform::TTabSheet* TabSheetLabel;
    platform::TLabel* LabelBrush;
    platform::TLabel* LabelPattern;
    platform::TLabel* LabelPalette;
    platform::TLabel* LabelRows[6];     // LabelBrush__, LabelBrushA ... LabelBrushE
    platform::TEdit* EditLabels[3][6];  // EditBrush__ ... EditPaletteE
    platform::TButton* ButtonLabelInit;

    platform::TTabSheet* TabSheetLayer;
    platform::TGroupBox* GroupBoxLayer;
    platform::TEdit* EditLayer[14];  // EditLayer1 ... EditLayer14

    platform::TTabSheet* TabSheetOther;
    platform::TLabel* LabelFrame;
    platform::TLabel* LabelLeftRight;
    platform::TEdit* EditFrameMarginX;
    platform::TUpDown* UpDownFrameMarginX;
    platform::TLabel* LabelUpDown;
    platform::TEdit* EditFrameMarginY;
    platform::TUpDown* UpDownFrameMarginY;
    platform::TLabel* LabelUnit;
    platform::TComboBox* ComboBoxFrameMarginUnit;
    platform::TCheckBox* CheckBoxSkipGrid;
    platform::TCheckBox* CheckBoxNavi;
    platform::TCheckBox* CheckBoxZoomCenter;
    platform::TCheckBox* CheckBoxLock;
    platform::TLabel* LabelLockUser;
    platform::TEdit* EditLockUser;

    platform::TTabSheet* TabSheetPen;
    platform::TLabel* LabelTail;
    platform::TComboBox* ComboBoxTail;
    platform::TLabel* LabelRotDeg;
    platform::TComboBox* ComboBoxRotDeg;
    platform::TLabel* LabelDeg;

    // Handlers.
    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void CheckBoxThumbClick(platform::TObject* sender);
    void CheckBoxBackupClick(platform::TObject* sender);
    void CheckBoxThumbFolderClick(platform::TObject* sender);
    void EditFolderThumbKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditFolderBackupKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxActionSelect(platform::TObject* sender);
    void ComboBoxKeySelect(platform::TObject* sender);
    void CheckBoxShiftClick(platform::TObject* sender);
    void ButtonShortcutInitClick(platform::TObject* sender);
    void ButtonLabelInitClick(platform::TObject* sender);

    // Enables the auto-save controls that apply, shows "Bad Folder Name" for an invalid thumbnail folder
    // name in use, and sets OK.
    void CheckAutoSaveFolders();
    // Stores the key box and the Shift box for the selected command.
    void StoreShortcut();
    // Refills the conflict list and sets OK.
    void UpdateConflicts();
    // Shows the key and Shift flag of the selected command and refreshes the conflict list; stores
    // nothing.
    void ShowSelectedShortcut();
    // Widens the dialog past its designed width where the tab captions of the language in force, in
    // the face the system gives, need it, and back, so that every tab shows its whole caption. Run
    // each time the dialog is shown.
    void FitToTabs();

    // While the program itself sets controls (filling the dialog before it is shown), the handlers that
    // the platform fires for those changes do nothing; the filler runs the checks it wants explicitly.
    void BeginProgramUpdate() { ++programUpdate_; }
    void EndProgramUpdate() { --programUpdate_; }

private:
    void UpdateOkButton();
    bool FolderNamesValid() const;
    int programUpdate_ = 0;
};

// The one instance, created at program start.
extern TFormEnv* FormEnv;

}  // namespace tavu
