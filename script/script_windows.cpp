/*
 * Runs three windows for working with Lua scripts: a manager that lists and edits the files under
 * a root folder, a dialog that asks for a name, and an about box. CreateScriptWindows makes them
 * once and links them, so that the manager can show the naming dialog and the naming dialog can
 * read the manager's root folder. The root folder feeds a scan, the scan fills the list box line
 * by line, and a pressed line loads its file into the memo and is remembered as the file that Save
 * writes. Running a script is left to callbacks that the owner sets.
 */
#include "script/script_windows.h"

#include <algorithm>
#include <cmath>

#include "image/file_read.h"
#include "image/file_seek.h"
#include "platform/app_application.h"
#include "platform/app_post.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_image.h"
#include "platform/forms_label.h"
#include "platform/forms_list_box.h"
#include "platform/forms_memo.h"
#include "platform/forms_menus.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/input_cursors.h"
#include "platform/shell_open.h"
#include "script/sample_scripts.h"
#include "script/script_windows_texts.h"
#include "support/config_file.h"
#include "support/file_services.h"
#include "support/path_text.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/desktop_open.h"
#include "widgets/folder_chooser.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

const char* const kSection = "ScriptManageWindow";

// The literals are UTF-8 while the windows take Shift-JIS, so each text is converted on its way
// in. The cast changes only the pointer type, not the bytes.
std::string Text(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// Takes the first row whose name matches exactly, case included. A name without a row gives an
// empty string, not an error.
std::string TextOf(const TFormTextRow* rows, int count, const char* name) {
    for (int i = 0; i < count; ++i) {
        if (std::string(rows[i].name) == name) return Text(rows[i].text);
    }
    return std::string();
}

// The caption comes from the manager's table only, so an item added to the menus needs a row there
// or it starts without a caption.
TMenuItem* MenuItem(TMenuItem* parent, const char* name) {
    return new TMenuItem(parent, name, TextOf(kFormScriptManageTexts, kFormScriptManageTextCount, name));
}

// A rendering of the language's logo: a blue disc with a white hole and a small blue moon.
void DrawLogo(TImage* image) {
    // The circles below are given in pixels of this 128 by 128 square; changing the side alone
    // would shift the drawing, not scale it.
    constexpr int kSide = 128;
    std::vector<uint32_t> pixels(kSide * kSide, 0xFFFFFFFFu);
    // Compares squared distances, which spares a square root. A point exactly on the edge counts
    // as inside.
    auto inside = [](double x, double y, double cx, double cy, double r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Each pixel is judged at its centre: pixel (80, 48) is tested at (80.5, 48.5).
            const double px = x + 0.5, py = y + 0.5;
            // That point lies 20.5 and 19.5 from the disc's centre, 800.5 squared against 2704, so
            // it is in the disc; it is also in the hole, 0.5 against 225, and so stays white.
            bool blue = inside(px, py, 60, 68, 52) && !inside(px, py, 80, 48, 15);
            // Added after the hole is cut, so the hole cannot take anything from the moon. Its
            // centre is about 70.7 from the disc's, more than 52 + 15, so the two do not touch.
            blue = blue || inside(px, py, 110, 18, 15);
            if (blue) pixels[size_t(y * kSide + x)] = 0xFF000080u;
        }
    }
    image->SetPicture(pixels.data(), kSide, kSide);
}

// The source is loaded before the target is opened, so a source that cannot be read leaves the
// target as it was. Only a complete write reaches Close; a failed one goes to Discard.
bool CopyWholeFile(const std::string& from, const std::string& to) {
    CFileRead source;
    if (!source.Load(from)) return false;
    CFileSeek target;
    if (!target.OpenWrite(to)) return false;
    if (!target.Write(source.GetData(), source.GetSize())) {
        target.Discard();
        return false;
    }
    target.Close();
    return true;
}

// Carries the settings store into the manager's constructor, which takes no arguments. It has to
// be set before the form is created.
CConfigFile* gConfig = nullptr;
TFormScriptManage* gManage = nullptr;
TFormScriptAbout* gAbout = nullptr;
TFormScriptNew* gNew = nullptr;

}  // namespace

// --- the new-script dialog

TFormScriptNew::TFormScriptNew() : TForm("TFormScriptNew", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(286, 96);
    SetVisible(false);
    Label1 = new TLabel(this, "Label1");
    Label1->SetBounds(8, 12, 80, 13);
    EditName = new TEdit(this, "EditName");
    EditName->SetBounds(88, 8, 190, 21);
    BitBtn1 = new TBitBtn(this, "BitBtn1", TBitBtnKind::OK);
    BitBtn1->SetBounds(112, 40, 80, 25);
    BitBtn2 = new TBitBtn(this, "BitBtn2", TBitBtnKind::Cancel);
    BitBtn2->SetBounds(198, 40, 80, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    // The rows find their components by name, so this comes after all of them have been made.
    ApplyFormTexts(this, kFormScriptNewTexts, kFormScriptNewTextCount);
    OnShow = [this](TObject* s) { FormShow(s); };
    // Checked as the key is released, when the edit already holds the character just typed.
    EditName->OnKeyUp = [this](TObject* s, uint16_t& key, TShiftState shift) { EditNameKeyUp(s, key, shift); };
}

// The components go here, while the members their handlers use, such as the rootFolder callback,
// still exist. The base class destructor runs only after those members are gone.
TFormScriptNew::~TFormScriptNew() { DestroyComponents(); }

// For example "draw.txt" gives "draw.lua", and so does "draw". An empty edit gives ".lua" alone,
// which is why CheckName tests the typed text for emptiness and not this result.
std::string TFormScriptNew::GetScriptFileName() const {
    const std::string name = EditName->Text();
    const std::string extension = GetPathExtension(name);
    return name.substr(0, name.size() - extension.size()) + ".lua";
}

// Three outcomes: a taken name shows the "exists" message and disables OK, a free one shows what
// will be created and enables it, and an empty edit disables OK, with no message unless a file
// named just ".lua" exists.
void TFormScriptNew::CheckName() {
    std::string message;
    bool acceptable = !EditName->Text().empty();
    const std::string fileName = GetScriptFileName();
    // The path is tested as it stands: '*' and '?' are ordinary characters of a name here.
    if (PathExists((rootFolder ? rootFolder() : std::string()) + fileName)) {
        message = InLanguage(kScriptNameExists, fileName);
        acceptable = false;
    }
    if (acceptable) message = InLanguage(kScriptNameCreate, fileName);
    BitBtn1->SetEnabled(acceptable);
    StatusBar->SetSimpleText(message);
}

// The dialog is kept between uses with the last name still in the edit. After a script was created
// under that name it exists, so OK has to be worked out again before the first key.
void TFormScriptNew::FormShow(TObject*) { CheckName(); }

void TFormScriptNew::EditNameKeyUp(TObject*, uint16_t&, TShiftState) { CheckName(); }

// --- the about box

TFormScriptAbout::TFormScriptAbout() : TForm("TFormScriptAbout", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(biSystemMenu);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(152, 225);
    SetVisible(false);
    Label1 = new TLabel(this, "Label1");
    Label1->SetBounds(12, 8, 128, 13);
    Image1 = new TImage(this, "Image1");
    Image1->SetBounds(12, 28, 128, 128);
    Image1->SetAutoSize(true);
    DrawLogo(Image1);
    LabelURL = new TLabel(this, "LabelURL");
    LabelURL->SetBounds(12, 162, 128, 13);
    LabelURL->SetCursor(crHandPoint);
    LabelURL->SetFontColor(0xFF0000);
    BitBtn1 = new TBitBtn(this, "BitBtn1", TBitBtnKind::OK);
    BitBtn1->SetBounds(36, 190, 80, 25);
    ApplyFormTexts(this, kFormScriptAboutTexts, kFormScriptAboutTextCount);
    LabelURL->OnClick = [this](TObject* s) { LabelURLClick(s); };
}

TFormScriptAbout::~TFormScriptAbout() { DestroyComponents(); }

void TFormScriptAbout::LabelURLClick(TObject*) {
    OpenPageWithDesktop(this, kScriptLanguageUrl);
}

// --- the script manager

TFormScriptManage::TFormScriptManage() : TForm("TFormScriptManage", TFormStyle::StayOnTop, TBorderStyle::Sizeable) {
    SetBorderIcons(biSystemMenu | biMinimize);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(512, 388);
    config = gConfig;
    SetVisible(false);
    MainMenu = new TMainMenu(this, "MainMenu");
    ScriptItem = MenuItem(MainMenu->Items(), "ScriptItem");
    ScriptNewItem = MenuItem(ScriptItem, "ScriptNewItem");
    ScriptCopyItem = MenuItem(ScriptItem, "ScriptCopyItem");
    // Made directly, not through MenuItem, because a separator has no row in the text table.
    new TMenuItem(ScriptItem, "N1", "-");
    ScriptRootItem = MenuItem(ScriptItem, "ScriptRootItem");
    ScriptRootOpenItem = MenuItem(ScriptItem, "ScriptRootOpenItem");
    EditItem = MenuItem(MainMenu->Items(), "EditItem");
    EditUndoItem = MenuItem(EditItem, "EditUndoItem");
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    Panel1 = new TPanel(this, "Panel1");
    Panel1->SetAlign(TAlign::Bottom);
    Panel1->SetHeight(33);
    ButtonSave = new TButton(Panel1, "ButtonSave");
    ButtonSave->SetBounds(4, 4, 75, 25);
    ButtonEdit = new TButton(Panel1, "ButtonEdit");
    ButtonEdit->SetBounds(84, 4, 75, 25);
    BitBtnExec = new TBitBtn(Panel1, "BitBtnExec", TBitBtnKind::OK);
    BitBtnExec->SetBounds(350, 4, 75, 25);
    // The window stays open after a run.
    BitBtnExec->SetModalResult(mrNone);
    BitBtnCancel = new TBitBtn(Panel1, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(430, 4, 75, 25);
    // The window is modeless, so closing does not go through a modal result: BitBtnCancelClick
    // hides the form instead.
    BitBtnCancel->SetModalResult(mrNone);
    ComboBox = new TComboBox(this, "ComboBox");
    ComboBox->SetAlign(TAlign::Top);
    ComboBox->SetEnabled(false);
    ListBox = new TListBox(this, "ListBox");
    ListBox->SetAlign(TAlign::Left);
    ListBox->SetWidth(145);
    ListBox->SetItemHeight(16);
    Memo = new TMemo(this, "Memo");
    Memo->SetAlign(TAlign::Client);
    Memo->SetScrollBars(TScrollStyle::Both);
    // One line of the script stays one line on the screen; the horizontal bar reaches the long
    // ones.
    Memo->SetWordWrap(false);
    ApplyFormTexts(this, kFormScriptManageTexts, kFormScriptManageTextCount);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    ListBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListBoxMouseDown(s, b, sh, x, y);
    };
    Memo->OnKeyDown = [this](TObject* s, uint16_t& key, TShiftState shift) { MemoKeyDown(s, key, shift); };
    ButtonSave->OnClick = [this](TObject* s) { ButtonSaveClick(s); };
    ButtonEdit->OnClick = [this](TObject* s) { ButtonEditClick(s); };
    BitBtnExec->OnClick = [this](TObject* s) { BitBtnExecClick(s); };
    BitBtnCancel->OnClick = [this](TObject* s) { BitBtnCancelClick(s); };
    ScriptItem->OnClick = [this](TObject* s) { ScriptItemClick(s); };
    ScriptNewItem->OnClick = [this](TObject* s) { ScriptNewItemClick(s); };
    ScriptCopyItem->OnClick = [this](TObject* s) { ScriptCopyItemClick(s); };
    ScriptRootItem->OnClick = [this](TObject* s) { ScriptRootItemClick(s); };
    ScriptRootOpenItem->OnClick = [this](TObject* s) { ScriptRootOpenItemClick(s); };
    EditItem->OnClick = [this](TObject* s) { EditItemClick(s); };
    EditUndoItem->OnClick = [this](TObject* s) { EditUndoItemClick(s); };
}

TFormScriptManage::~TFormScriptManage() { DestroyComponents(); }

// The root folder is kept under the key "Left". FormCreate and StartAtSamples read the same key,
// so the three must change together.
void TFormScriptManage::SaveSettings() {
    if (!config) return;
    config->SetStr(kSection, "Left", rootFolder);
    config->SetNum(kSection, "ClientWidth", ClientWidth());
    config->SetNum(kSection, "ClientHeight", ClientHeight());
}

// Only whether the key can be read counts; the value itself is not looked at here. When the
// samples cannot be installed the root folder stays as it was. The list is not filled here but by
// FormShow, so this belongs before the window is shown.
void TFormScriptManage::StartAtSamples(const std::string& folder) {
    std::string stored;
    if (config && config->GetStr(kSection, "Left", stored)) return;
    if (InstallSampleScripts(folder)) rootFolder = folder;
}

// Line i of the list box stands for scripts.files[i], and SelectedScript relies on it. Both are
// therefore emptied and filled together, and the list must not be sorted on its own. The lines
// show bare file names, so equal names from different folders look alike and only the index tells
// them apart.
void TFormScriptManage::RefreshList() {
    CWaitCursorScope wait;
    ListBox->Items().Clear();
    scripts.Clear();
    if (!rootFolder.empty()) {
        scripts.Scan(rootFolder, true);
        for (const std::string& path : scripts.files) ListBox->Items().Add(GetPathFileName(path));
    }
    ShowRootFolder();
    // Clearing the list dropped the selection, so the line of the script in the editor is selected
    // again if the new scan found it.
    SelectEditorLine();
}

void TFormScriptManage::ShowRootFolder() {
    StatusBar->SetSimpleText(rootFolder.empty() ? InLanguage(kScriptNoRootFolder) : rootFolder);
}

bool TFormScriptManage::OpenInEditor(const std::string& path) {
    bool opened = false;
    {
        // The scope ends before the message below, so the user does not answer it under a wait
        // cursor.
        CWaitCursorScope wait;
        opened = ShellOpen(path);
    }
    if (!opened)
        ShowMessageBox(this, InLanguage(kScriptEditorFailed) + path, kMessageIconWarning, kMessageButtonsOk);
    return opened;
}

void TFormScriptManage::FormCreate(TObject*) {
    // The extension is set once here and serves every later scan.
    scripts.AddExtension(".lua");
    rootFolder.clear();
    if (!config) return;
    std::string folder;
    if (config->GetStr(kSection, "Left", folder)) rootFolder = folder;
    int32_t w = 0, h = 0;
    // Width and height are taken separately: one that is not stored keeps the size from the
    // constructor.
    if (config->GetNum(kSection, "ClientWidth", w)) SetClientWidth(w);
    if (config->GetNum(kSection, "ClientHeight", h)) SetClientHeight(h);
}

void TFormScriptManage::FormShow(TObject*) {
    ButtonSave->SetEnabled(false);
    ButtonEdit->SetEnabled(false);
    BitBtnExec->SetEnabled(false);
    Memo->ClearUndo();
    Memo->SetText(std::string());
    // Emptied before RefreshList, so that no line is selected again: a window shown anew starts
    // with an empty editor and no script chosen.
    editorScript.clear();
    RefreshList();
}

std::string TFormScriptManage::SelectedScript() const {
    const int index = ListBox->ItemIndex();
    // No selection gives a negative index, which is ruled out before the cast to an unsigned type
    // would turn it into a huge number.
    if (index < 0 || size_t(index) >= scripts.files.size()) return std::string();
    return scripts.files[size_t(index)];
}

// Leaves the selection alone when the editor is empty or its script is not listed, for instance
// after the root folder was changed.
void TFormScriptManage::SelectEditorLine() {
    const auto& files = scripts.files;
    const auto found = std::find(files.begin(), files.end(), editorScript);
    if (!editorScript.empty() && found != files.end()) ListBox->SetItemIndex(int(found - files.begin()));
}

void TFormScriptManage::ListBoxMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // The list makes the pressed line its selection only after this handler: the script is taken
    // once the press has been handled.
    PostToLoop([this] { TakeSelectedScript(); });
}

// The order matters: the question comes first, then the load, and only a successful load changes
// editorScript and the buttons. Pressing the line of the script already open goes the same way, so
// its file is read again.
void TFormScriptManage::TakeSelectedScript() {
    const std::string path = SelectedScript();
    if (path.empty()) return;
    // Edits not saved are given up only when the user says so; otherwise they stay with the line
    // of the script they belong to.
    if (ButtonSave->Enabled() && !editorScript.empty()) {
        const std::string question = InLanguage(kScriptDiscardEdits, GetPathFileName(editorScript));
        if (ShowMessageBox(this, question, kMessageIconWarning, kMessageButtonsYesNo) != kMessageAnswerYes) {
            SelectEditorLine();
            return;
        }
    }
    {
        CWaitCursorScope wait;
        if (!Memo->LoadFromFile(path)) return;
        // Without this, Undo could bring back text of the previous script while editorScript
        // already names the new one, and Save would write it there.
        Memo->ClearUndo();
        editorScript = path;
        ButtonSave->SetEnabled(false);
        ButtonEdit->SetEnabled(true);
        BitBtnExec->SetEnabled(true);
    }
    // Called once the load has succeeded and the wait cursor is gone, so the run script follows
    // the script in the editor.
    if (setCurrentScript) setCurrentScript(path);
    Memo->SetFocus();
}

// The enabled Save button doubles as the mark for unsaved edits, which TakeSelectedScript reads.
// Any key pressed in the memo sets it, even one that changes no text, such as an arrow.
void TFormScriptManage::MemoKeyDown(TObject*, uint16_t&, TShiftState) { ButtonSave->SetEnabled(true); }

void TFormScriptManage::ButtonSaveClick(TObject*) {
    // The text goes back to the file it came from, whatever line the list shows.
    if (editorScript.empty()) return;
    CWaitCursorScope wait;
    // A failed save leaves the button enabled, so the edits still count as unsaved and are asked
    // about before another script replaces them.
    if (Memo->SaveToFile(editorScript)) ButtonSave->SetEnabled(false);
}

// Works on the selected line, whereas Save works on editorScript.
void TFormScriptManage::ButtonEditClick(TObject*) {
    const std::string path = SelectedScript();
    if (!path.empty()) OpenInEditor(path);
}

// Nothing is passed here: the script to run was named earlier through setCurrentScript.
void TFormScriptManage::BitBtnExecClick(TObject*) {
    if (runScript) runScript();
}

void TFormScriptManage::BitBtnCancelClick(TObject*) { Hide(); }

// Runs as the menu opens, so the states fit the moment. All three items start disabled; New and
// Open need a root folder, and Copy needs a selected line as well. Choosing a root folder is not
// touched, so it stays available when there is none.
void TFormScriptManage::ScriptItemClick(TObject*) {
    ScriptNewItem->SetEnabled(false);
    ScriptCopyItem->SetEnabled(false);
    ScriptRootOpenItem->SetEnabled(false);
    if (rootFolder.empty()) return;
    ScriptNewItem->SetEnabled(newScriptForm != nullptr);
    ScriptRootOpenItem->SetEnabled(true);
    ScriptCopyItem->SetEnabled(newScriptForm != nullptr && ListBox->ItemIndex() >= 0);
}

void TFormScriptManage::ScriptNewItemClick(TObject*) {
    if (!newScriptForm) return;
    newScriptForm->SetCaption(InLanguage(kScriptNewCaption));
    if (newScriptForm->ShowModal() != mrOk) return;
    const std::string path = rootFolder + newScriptForm->GetScriptFileName();
    // CheckName let OK through only for a name not in use, so opening and closing without a write
    // is meant to make a new, empty script. The list is then scanned again to show it.
    CFileSeek file;
    if (file.OpenWrite(path)) file.Close();
    RefreshList();
    OpenInEditor(path);
}

// The copy is taken from the file on disk, so unsaved edits in the memo are not part of it. It
// goes directly into the root folder, even when the source lies deeper.
void TFormScriptManage::ScriptCopyItemClick(TObject*) {
    const std::string source = SelectedScript();
    if (!newScriptForm || source.empty()) return;
    newScriptForm->SetCaption(InLanguage(kScriptCopyCaption) + GetPathFileName(source));
    if (newScriptForm->ShowModal() != mrOk) return;
    const std::string target = rootFolder + newScriptForm->GetScriptFileName();
    CopyWholeFile(source, target);
    RefreshList();
    OpenInEditor(target);
}

void TFormScriptManage::ScriptRootItemClick(TObject*) {
    std::string folder;
    TBrowseState state;
    state.path = rootFolder;
    BrowseForFolder(folder, state, this);
    // An empty result means no folder was chosen, and the old root and its list stay.
    if (folder.empty()) return;
    rootFolder = folder;
    RefreshList();
}

void TFormScriptManage::ScriptRootOpenItemClick(TObject*) {
    OpenFolderWithDesktop(this, rootFolder);
}

void TFormScriptManage::EditItemClick(TObject*) { EditUndoItem->SetEnabled(Memo->CanUndo()); }

void TFormScriptManage::EditUndoItemClick(TObject*) { Memo->Undo(); }

TFormScriptManage* FormScriptManage() { return gManage; }
TFormScriptAbout* FormScriptAbout() { return gAbout; }
TFormScriptNew* FormScriptNew() { return gNew; }

void CreateScriptWindows(CConfigFile* config) {
    // A second call does nothing, even with another store. The manager is made last, so its
    // pointer being set means that all three exist.
    if (gManage) return;
    gConfig = config;
    TApplication& app = Application();
    gNew = app.CreateForm<TFormScriptNew>();
    gAbout = app.CreateForm<TFormScriptAbout>();
    gManage = app.CreateForm<TFormScriptManage>();
    gManage->newScriptForm = gNew;
    // Asks the manager at each call and keeps no copy, so CheckName sees a root folder chosen
    // after this point.
    gNew->rootFolder = [] { return gManage->rootFolder; };
}

}  // namespace tavu
