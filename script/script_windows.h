// The script windows: the script manager (a modeless window that lists the ".lua" files under a
// root folder, edits, saves, opens, creates, copies and runs them), the dialog that names a new
// script, and the about box of the embedded language. Each is created once at program start.
#pragma once

#include <functional>
#include <string>

#include "platform/forms_form.h"
#include "support/file_enum.h"

namespace platform {
class TBitBtn;
class TButton;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TListBox;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPanel;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CConfigFile;

class TFormScriptNew : public platform::TForm {
public:
    platform::TLabel* Label1;
    platform::TEdit* EditName;
    platform::TBitBtn* BitBtn1;
    platform::TBitBtn* BitBtn2;
    platform::TStatusBar* StatusBar;

    // The script manager's root folder, read for the check.
    std::function<std::string()> rootFolder;

    TFormScriptNew();
    ~TFormScriptNew() override;
    // The typed name with its extension replaced by ".lua" (appended when it has none).
    std::string GetScriptFileName() const;
    // OK is enabled only for a non-empty name whose file does not exist yet in the root folder.
    void CheckName();
    void FormShow(platform::TObject* sender);
    void EditNameKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
};

class TFormScriptAbout : public platform::TForm {
public:
    platform::TLabel* Label1;
    platform::TImage* Image1;
    platform::TLabel* LabelURL;
    platform::TBitBtn* BitBtn1;

    TFormScriptAbout();
    ~TFormScriptAbout() override;
    void LabelURLClick(platform::TObject* sender);
};

class TFormScriptManage : public platform::TForm {
public:
    platform::TStatusBar* StatusBar;
    platform::TComboBox* ComboBox;
    platform::TListBox* ListBox;
    platform::TMemo* Memo;
    platform::TPanel* Panel1;
    platform::TButton* ButtonSave;
    platform::TButton* ButtonEdit;
    platform::TBitBtn* BitBtnExec;
    platform::TBitBtn* BitBtnCancel;
    platform::TMainMenu* MainMenu;
    platform::TMenuItem* ScriptItem;
    platform::TMenuItem* ScriptNewItem;
    platform::TMenuItem* ScriptCopyItem;
    platform::TMenuItem* ScriptRootItem;
    platform::TMenuItem* ScriptRootOpenItem;
    platform::TMenuItem* EditItem;
    platform::TMenuItem* EditUndoItem;

    // The scripts found under the root folder, in the order of the scan.
    CFileEnum scripts;
    // Ends with the separator; empty when no folder is chosen.
    std::string rootFolder;
    // The script whose text the editor holds (Save writes there), or empty.
    std::string editorScript;

    // What the main window gives: its settings store, the current script path it runs and the run.
    CConfigFile* config = nullptr;
    std::function<void(const std::string&)> setCurrentScript;
    std::function<void()> runScript;
    // The dialog that names new scripts and copies.
    TFormScriptNew* newScriptForm = nullptr;

    TFormScriptManage();
    ~TFormScriptManage() override;

    void SaveSettings();
    // Settings that name no root folder yet (a first start): the sample scripts are put into the
    // folder and the manager starts there.
    void StartAtSamples(const std::string& folder);
    void RefreshList();
    bool OpenInEditor(const std::string& path);

    void FormCreate(platform::TObject* sender);
    void FormShow(platform::TObject* sender);
    void ListBoxMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                          int x, int y);
    void MemoKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ButtonSaveClick(platform::TObject* sender);
    void ButtonEditClick(platform::TObject* sender);
    void BitBtnExecClick(platform::TObject* sender);
    void BitBtnCancelClick(platform::TObject* sender);
    void ScriptItemClick(platform::TObject* sender);
    void ScriptNewItemClick(platform::TObject* sender);
    void ScriptCopyItemClick(platform::TObject* sender);
    void ScriptRootItemClick(platform::TObject* sender);
    void ScriptRootOpenItemClick(platform::TObject* sender);
    void EditItemClick(platform::TObject* sender);
    void EditUndoItemClick(platform::TObject* sender);

private:
    // The selected line's script path, or empty when no line of a listed script is selected.
    std::string SelectedScript() const;
    // Selects the line of the editor's script when it is listed.
    void SelectEditorLine();
    // Loads the selected line's script into the editor (asking first when edits would be lost)
    // and makes it the script the main window runs.
    void TakeSelectedScript();
};

// The instances, made by CreateScriptWindows; null before.
TFormScriptManage* FormScriptManage();
TFormScriptAbout* FormScriptAbout();
TFormScriptNew* FormScriptNew();
void CreateScriptWindows(CConfigFile* config);

}  // namespace tavu
