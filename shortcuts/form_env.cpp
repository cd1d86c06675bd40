/*
 * Builds the preferences dialog with its six tabbed pages and keeps its OK button, status line and
 * list of colliding shortcuts in step with what the user enters. The constructor creates the
 * controls, gives them their texts and only then attaches the handlers. Folder events lead to
 * CheckAutoSaveFolders, and shortcut events lead through ShowSelectedShortcut or StoreShortcut to
 * UpdateConflicts; both paths end in UpdateOkButton, which judges the folder names and the
 * shortcuts together. Shortcut edits go into the live table at once, so the dialog holds no copy
 * of them. The counter programUpdate_ keeps changes made by the program from being taken for the
 * user's.
 */
#include "shortcuts/form_env.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_memo.h"
#include "platform/forms_page_control.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "shortcuts/command_labels.h"
#include "shortcuts/form_env_texts.h"
#include "shortcuts/shortcut_commands.h"
#include "shortcuts/shortcut_conflicts.h"
#include "shortcuts/shortcut_key_list.h"
#include "shortcuts/shortcut_key_names.h"
#include "shortcuts/shortcut_table.h"
#include "support/path_text.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

// Null until a constructor has finished and again after that form's destructor has begun, so code
// that can run outside that span must test it.
TFormEnv* FormEnv = nullptr;

namespace {

// The texts are UTF-8 literals, while the controls are given Shift_JIS bytes. The cast is needed
// because char8_t is a type of its own in C++20 and does not convert to char.
std::string Sjis(const char8_t* utf8) {
    return Utf8ToSjis(reinterpret_cast<const char*>(utf8));
}

// The page control's designed width; the pages' controls are laid out within it.
constexpr int kPagesWidth = 315;

// The set-label grid: one row per set ("--", A to E), one edit per list (brushes, patterns, palettes).
const char* const kLabelRowNames[6] = {"LabelBrush__", "LabelBrushA", "LabelBrushB",
                                       "LabelBrushC",  "LabelBrushD", "LabelBrushE"};
// The first index is the column (brush, pattern, palette) and the second the row, the same order
// as EditLabels[c][r]; for example [1][2] is "EditPatternB".
const char* const kLabelEditNames[3][6] = {
    {"EditBrush__", "EditBrushA", "EditBrushB", "EditBrushC", "EditBrushD", "EditBrushE"},
    {"EditPattern__", "EditPatternA", "EditPatternB", "EditPatternC", "EditPatternD", "EditPatternE"},
    {"EditPalette__", "EditPaletteA", "EditPaletteB", "EditPaletteC", "EditPaletteD", "EditPaletteE"},
};
// Indexes start at 0 and the names at 1, so EditLayer[i] carries the number i + 1.
const char* const kLayerEditNames[14] = {"EditLayer1",  "EditLayer2",  "EditLayer3",  "EditLayer4",  "EditLayer5",
                                         "EditLayer6",  "EditLayer7",  "EditLayer8",  "EditLayer9",  "EditLayer10",
                                         "EditLayer11", "EditLayer12", "EditLayer13", "EditLayer14"};

}  // namespace

// The order is controls, texts, handlers, and last the global pointer. With the handlers attached
// after the texts, filling in the initial values runs none of them. The handlers capture this, so
// the form must stay at its address as long as they can fire.
TFormEnv::TFormEnv() : TForm("TFormEnv", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(biSystemMenu);
    SetFormPosition(TPosition::ScreenCenter);
    // The extra 8 leaves 4 pixels on either side of the page control, which starts at x = 4. In
    // height the pages end at 266 and the buttons at 299, which leaves 27 pixels below for the
    // status bar.
    SetClientSize(kPagesWidth + 8, 326);
    SetFont("Tahoma", 11);

    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    PageControl = Place(new TPageControl(this, "PageControl"), 4, 4, kPagesWidth, 262);
    // Six tabs in one row without scroll arrows; the dialog widens where their captions need it.
    PageControl->SetTabsFitWidth(true);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 160, 274, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 241, 274, 75, 25);

    // Automatic saving.
    TabSheetAuto = new TTabSheet(PageControl, "TabSheetAuto");
    GroupBoxThumb = Place(new TGroupBox(TabSheetAuto, "GroupBoxThumb"), 6, 6, 295, 92);
    CheckBoxThumb = Place(new TCheckBox(GroupBoxThumb, "CheckBoxThumb"), 10, 18, 275, 17);
    CheckBoxThumbFolder = Place(new TCheckBox(GroupBoxThumb, "CheckBoxThumbFolder"), 10, 40, 275, 17);
    // The labels are wide enough for their English captions ("Folder Name", "Max Width") too.
    LabelFolder = Place(new TLabel(GroupBoxThumb, "LabelFolder"), 22, 66, 68, 13);
    EditFolderThumb = Place(new TEdit(GroupBoxThumb, "EditFolderThumb"), 90, 62, 60, 21);
    LabelLong = Place(new TLabel(GroupBoxThumb, "LabelLong"), 154, 66, 56, 13);
    ComboBoxLong =
        Place(new TComboBox(GroupBoxThumb, "ComboBoxLong", TComboBoxStyle::DropDown), 210, 62, 50, 21);
    LabelPixel = Place(new TLabel(GroupBoxThumb, "LabelPixel"), 262, 66, 30, 13);
    GroupBoxText = Place(new TGroupBox(TabSheetAuto, "GroupBoxText"), 6, 102, 295, 44);
    CheckBoxText = Place(new TCheckBox(GroupBoxText, "CheckBoxText"), 10, 18, 275, 17);
    GroupBoxBackup = Place(new TGroupBox(TabSheetAuto, "GroupBoxBackup"), 6, 150, 295, 72);
    CheckBoxBackup = Place(new TCheckBox(GroupBoxBackup, "CheckBoxBackup"), 10, 18, 275, 17);
    LabelFolderBackup = Place(new TLabel(GroupBoxBackup, "LabelFolderBackup"), 20, 44, 68, 13);
    EditFolderBackup = Place(new TEdit(GroupBoxBackup, "EditFolderBackup"), 88, 40, 120, 21);
    // Takes these five controls out of the round made with the Tab key.
    for (TControl* c : std::initializer_list<TControl*>{CheckBoxThumb, CheckBoxThumbFolder, EditFolderThumb,
                                                        EditFolderBackup, ComboBoxLong}) {
        c->SetTabStop(false);
    }

    // Shortcuts.
    TabSheetShortcut = new TTabSheet(PageControl, "TabSheetShortcut");
    LabelAction = Place(new TLabel(TabSheetShortcut, "LabelAction"), 8, 10, 60, 13);
    ComboBoxAction = Place(new TComboBox(TabSheetShortcut, "ComboBoxAction"), 70, 6, 228, 21);
    ComboBoxAction->SetDropDownCount(12);
    LabelKey = Place(new TLabel(TabSheetShortcut, "LabelKey"), 8, 38, 60, 13);
    ComboBoxKey = Place(new TComboBox(TabSheetShortcut, "ComboBoxKey"), 70, 34, 120, 21);
    ComboBoxKey->SetDropDownCount(12);
    // This item must come first: position 0 means "no key" throughout the form, and position p
    // above 0 is row p - 1 of kShortcutKeyNames. Sorting the list or putting another item ahead
    // would assign wrong keys.
    ComboBoxKey->Items().Add(Sjis(kFormEnvNoKeyItem));
    for (const TShortcutKeyName& row : kShortcutKeyNames) ComboBoxKey->Items().Add(row.name);
    CheckBoxShift = Place(new TCheckBox(TabSheetShortcut, "CheckBoxShift"), 200, 36, 80, 17);
    LabelContend = Place(new TLabel(TabSheetShortcut, "LabelContend"), 8, 64, 100, 13);
    MemoContend = Place(new TMemo(TabSheetShortcut, "MemoContend"), 8, 80, 290, 110);
    // Each conflict keeps to one line of the memo, and the horizontal scroll bar reaches the end
    // of long ones.
    MemoContend->SetWordWrap(false);
    MemoContend->SetScrollBars(TScrollStyle::Horizontal);
    ButtonShortcutInit = Place(new TButton(TabSheetShortcut, "ButtonShortcutInit"), 8, 198, 150, 25);

    // Set labels.
    TabSheetLabel = new TTabSheet(PageControl, "TabSheetLabel");
    LabelBrush = Place(new TLabel(TabSheetLabel, "LabelBrush"), 40, 8, 80, 13);
    LabelPattern = Place(new TLabel(TabSheetLabel, "LabelPattern"), 126, 8, 80, 13);
    LabelPalette = Place(new TLabel(TabSheetLabel, "LabelPalette"), 212, 8, 80, 13);
    // Rows are 26 pixels apart, and a label sits 4 pixels lower than its edit so that their texts
    // line up. The last row's edit ends at 24 + 5 * 26 + 21 = 175, above the button at 186; the
    // third column ends at 40 + 2 * 86 + 80 = 292.
    for (int r = 0; r < 6; ++r) {
        LabelRows[r] = Place(new TLabel(TabSheetLabel, kLabelRowNames[r]), 8, 28 + r * 26, 30, 13);
        for (int c = 0; c < 3; ++c) {
            EditLabels[c][r] =
                Place(new TEdit(TabSheetLabel, kLabelEditNames[c][r]), 40 + c * 86, 24 + r * 26, 80, 21);
        }
    }
    ButtonLabelInit = Place(new TButton(TabSheetLabel, "ButtonLabelInit"), 8, 186, 90, 25);

    // Layer names.
    TabSheetLayer = new TTabSheet(PageControl, "TabSheetLayer");
    GroupBoxLayer = Place(new TGroupBox(TabSheetLayer, "GroupBoxLayer"), 6, 6, 295, 222);
    // Even indexes go to the left column and odd ones to the right, so the names read across and
    // then down. For i = 13 this gives x = 150 and y = 20 + 6 * 28 = 188.
    for (int i = 0; i < 14; ++i) {
        EditLayer[i] = Place(new TEdit(GroupBoxLayer, kLayerEditNames[i]),
                             i % 2 == 0 ? 10 : 150, 20 + (i / 2) * 28, 130, 21);
    }

    // Other options.
    TabSheetOther = new TTabSheet(PageControl, "TabSheetOther");
    LabelFrame = Place(new TLabel(TabSheetOther, "LabelFrame"), 8, 8, 290, 13);
    // The fields of the margin row stand clear of their labels in either language.
    LabelLeftRight = Place(new TLabel(TabSheetOther, "LabelLeftRight"), 12, 32, 30, 13);
    EditFrameMarginX = Place(new TEdit(TabSheetOther, "EditFrameMarginX"), 66, 28, 36, 21);
    UpDownFrameMarginX = Place(new TUpDown(TabSheetOther, "UpDownFrameMarginX"), 102, 28, 16, 21);
    LabelUpDown = Place(new TLabel(TabSheetOther, "LabelUpDown"), 124, 32, 30, 13);
    EditFrameMarginY = Place(new TEdit(TabSheetOther, "EditFrameMarginY"), 166, 28, 36, 21);
    UpDownFrameMarginY = Place(new TUpDown(TabSheetOther, "UpDownFrameMarginY"), 202, 28, 16, 21);
    // Margins read from the settings come back unchanged after OK.
    for (TUpDown* u : {UpDownFrameMarginX, UpDownFrameMarginY}) {
        u->SetMin(0);
        u->SetMax(9999);
    }
    // Each up-down gets its range and its edit before its starting position, so 2 and 6 are set on
    // a control that is already complete.
    UpDownFrameMarginX->SetAssociate(EditFrameMarginX);
    UpDownFrameMarginX->SetPosition(2);
    UpDownFrameMarginY->SetAssociate(EditFrameMarginY);
    UpDownFrameMarginY->SetPosition(6);
    // The margins are plain numbers, which need no input method.
    EditFrameMarginX->SetImeEnabled(false);
    EditFrameMarginY->SetImeEnabled(false);
    LabelUnit = Place(new TLabel(TabSheetOther, "LabelUnit"), 226, 32, 30, 13);
    ComboBoxFrameMarginUnit = Place(new TComboBox(TabSheetOther, "ComboBoxFrameMarginUnit"), 254, 28, 50, 21);
    CheckBoxSkipGrid = Place(new TCheckBox(TabSheetOther, "CheckBoxSkipGrid"), 8, 60, 290, 17);
    CheckBoxNavi = Place(new TCheckBox(TabSheetOther, "CheckBoxNavi"), 8, 82, 290, 17);
    CheckBoxZoomCenter = Place(new TCheckBox(TabSheetOther, "CheckBoxZoomCenter"), 8, 104, 290, 17);
    CheckBoxLock = Place(new TCheckBox(TabSheetOther, "CheckBoxLock"), 8, 126, 290, 17);
    LabelLockUser = Place(new TLabel(TabSheetOther, "LabelLockUser"), 24, 152, 100, 13);
    EditLockUser = Place(new TEdit(TabSheetOther, "EditLockUser"), 128, 148, 120, 21);

    // Pen and view.
    TabSheetPen = new TTabSheet(PageControl, "TabSheetPen");
    LabelTail = Place(new TLabel(TabSheetPen, "LabelTail"), 8, 10, 100, 13);
    ComboBoxTail = Place(new TComboBox(TabSheetPen, "ComboBoxTail"), 8, 26, 290, 21);
    LabelRotDeg = Place(new TLabel(TabSheetPen, "LabelRotDeg"), 8, 60, 100, 13);
    ComboBoxRotDeg = Place(new TComboBox(TabSheetPen, "ComboBoxRotDeg"), 8, 76, 60, 21);
    LabelDeg = Place(new TLabel(TabSheetPen, "LabelDeg"), 72, 80, 20, 13);

    // The table refers to controls by component name, so this runs after the last of them has been
    // created. It also fills the tail, unit and angle lists, from which FormCreate then selects.
    ApplyFormTexts(this, kFormEnvTexts, kFormEnvTextCount);
    PageControl->SetActivePageIndex(0);
    // Ticked before OnClick is attached, so neither the folder check nor the status hint runs
    // while the form is still being built.
    CheckBoxThumbFolder->SetChecked(true);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    // The captions in force and the face the system gives for the dialog's decide the tabs' widths.
    OnShow = [this](TObject*) { FitToTabs(); };
    CheckBoxThumb->OnClick = [this](TObject* s) { CheckBoxThumbClick(s); };
    CheckBoxBackup->OnClick = [this](TObject* s) { CheckBoxBackupClick(s); };
    CheckBoxThumbFolder->OnClick = [this](TObject* s) { CheckBoxThumbFolderClick(s); };
    EditFolderThumb->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        EditFolderThumbKeyUp(s, k, sh);
    };
    EditFolderBackup->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        EditFolderBackupKeyUp(s, k, sh);
    };
    // A name can change without a key being released in the box (pasted with the mouse, dropped): the
    // check runs on every change of the text as well.
    for (TEdit* e : {EditFolderThumb, EditFolderBackup}) {
        // A typed letter can run the check twice, here and on key release. That does no harm,
        // because the check works everything out afresh from the controls.
        e->OnChange = [this](TObject*) {
            if (!programUpdate_) CheckAutoSaveFolders();
        };
    }
    ComboBoxAction->OnSelect = [this](TObject* s) { ComboBoxActionSelect(s); };
    ComboBoxKey->OnSelect = [this](TObject* s) { ComboBoxKeySelect(s); };
    CheckBoxShift->OnClick = [this](TObject* s) { CheckBoxShiftClick(s); };
    ButtonShortcutInit->OnClick = [this](TObject* s) { ButtonShortcutInitClick(s); };
    ButtonLabelInit->OnClick = [this](TObject* s) { ButtonLabelInitClick(s); };

    FormEnv = this;
}

// The pointer is cleared only if it still refers to this form; a form constructed later has put
// itself there and must stay reachable.
TFormEnv::~TFormEnv() {
    if (FormEnv == this) FormEnv = nullptr;
    // The controls go before this object's members do, so no handler runs on a half-destroyed form.
    DestroyComponents();
}

// Selects the first entries, which needs the lists the constructor filled. For the key box the
// first entry is the "no key" item. The command list is built here, since its labels come from the
// command table and not from the form's texts.
void TFormEnv::FormCreate(TObject*) {
    ComboBoxTail->SetItemIndex(0);
    ComboBoxKey->SetItemIndex(0);
    ComboBoxFrameMarginUnit->SetItemIndex(0);
    // Positions are command ids; the Japanese labels whatever the language (the language switch refills
    // the list in the same order).
    ComboBoxAction->Items().Clear();
    for (int id = 0; id < kShortcutCount; ++id) ComboBoxAction->Items().Add(CommandLabelJapanese(int8_t(id)));
    ComboBoxAction->SetItemIndex(0);
}

// The page control's present width serves as the memory of earlier calls, so calling this again
// changes nothing unless the captions do. With tabs 351 wide, grow is 351 - 315 = 36: the dialog,
// the pages and the buttons' positions gain 36, and the left edge moves 18 to the left. If the
// tabs later need only 300, grow is 315 - 351 = -36 and all of it is undone. Odd amounts return
// exactly too, as the division rounds 35 / 2 and -35 / 2 to 17 and -17.
void TFormEnv::FitToTabs() {
    const int grow = std::max(kPagesWidth, PageControl->TabsWidth()) - PageControl->Width();
    if (grow == 0) return;
    SetClientSize(ClientWidth() + grow, ClientHeight());
    PageControl->SetWidth(PageControl->Width() + grow);
    BitBtnOk->SetLeft(BitBtnOk->Left() + grow);
    BitBtnCancel->SetLeft(BitBtnCancel->Left() + grow);
    // Centred as it was shown.
    SetLeft(Left() - grow / 2);
}

// A disabled button cannot take the focus, so with an invalid folder name or a conflict the focus
// stays where it is.
void TFormEnv::FormActivate(TObject*) {
    if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormEnv::CheckBoxThumbClick(TObject*) {
    if (!programUpdate_) CheckAutoSaveFolders();
}

void TFormEnv::CheckBoxBackupClick(TObject*) {
    if (!programUpdate_) CheckAutoSaveFolders();
}

void TFormEnv::CheckBoxThumbFolderClick(TObject*) {
    if (programUpdate_) return;
    CheckAutoSaveFolders();
    // The hint is set after the check because the check writes the status line itself, blank for a
    // valid name, and would wipe the hint.
    StatusBar->SetSimpleText(
        InLanguage(CheckBoxThumbFolder->Checked() ? kFormEnvFolderHint : kFormEnvFileHint));
}

void TFormEnv::EditFolderThumbKeyUp(TObject*, uint16_t&, TShiftState) {
    if (!programUpdate_) CheckAutoSaveFolders();
}

void TFormEnv::EditFolderBackupKeyUp(TObject*, uint16_t&, TShiftState) {
    if (!programUpdate_) CheckAutoSaveFolders();
}

// Needs no test of programUpdate_, since showing a command stores nothing.
void TFormEnv::ComboBoxActionSelect(TObject*) {
    ShowSelectedShortcut();
}

void TFormEnv::ComboBoxKeySelect(TObject*) {
    if (!programUpdate_) StoreShortcut();
}

// Without the test, ticking the box from ShowSelectedShortcut could count as a user's edit and be
// stored for the command being shown.
void TFormEnv::CheckBoxShiftClick(TObject*) {
    if (!programUpdate_) StoreShortcut();
}

// An answer other than OK leaves the table alone. The reset changes the live table, so closing the
// dialog without OK still takes it back. The explicit ShowSelectedShortcut brings the boxes, the
// conflict list and the OK button up to date with the reset keys.
void TFormEnv::ButtonShortcutInitClick(TObject*) {
    if (ShowMessageBox(this, InLanguage(kFormEnvResetQuestion), kMessageIconInformation,
                       kMessageButtonsOkCancel) != kMessageAnswerOk) {
        return;
    }
    ResetShortcuts();
    ComboBoxAction->SetItemIndex(0);
    ShowSelectedShortcut();
}

void TFormEnv::ButtonLabelInitClick(TObject*) {
    for (auto& column : EditLabels) {
        // Row 0 is the "--" set; from row 1 the letter is 'A' + r - 1, so row 1 gives "A" and row
        // 5 gives "E".
        for (int r = 0; r < 6; ++r) column[r]->SetText(r == 0 ? "--" : std::string(1, char('A' + r - 1)));
    }
}

// A name counts only while its own box is ticked. For thumbnails that is the folder box, not
// CheckBoxThumb, so an invalid name blocks OK even with thumbnails off; CheckAutoSaveFolders uses
// the same rule for its message.
bool TFormEnv::FolderNamesValid() const {
    const bool thumb = !CheckBoxThumbFolder->Checked() || IsValidFileName(EditFolderThumb->Text());
    const bool backup = !CheckBoxBackup->Checked() || IsValidFileName(EditFolderBackup->Text());
    return thumb && backup;
}

// Both conditions are worked out anew on each call. A folder edit therefore cannot enable OK while
// keys collide, and clearing a conflict cannot enable it over an invalid folder name.
void TFormEnv::UpdateOkButton() {
    std::vector<std::string> conflicts;
    ListShortcutConflicts(conflicts);
    BitBtnOk->SetEnabled(FolderNamesValid() && conflicts.empty());
}

// Safe to call at any time, as it reads the controls and keeps no state. The status line speaks
// for the thumbnail folder only; the backup folder's name counts through UpdateOkButton.
void TFormEnv::CheckAutoSaveFolders() {
    const bool thumb = CheckBoxThumb->Checked();
    const bool thumbFolder = CheckBoxThumbFolder->Checked();
    CheckBoxThumbFolder->SetEnabled(thumb);
    ComboBoxLong->SetEnabled(thumb);
    EditFolderThumb->SetEnabled(thumb && thumbFolder);
    // The folder option counts while it is ticked, even with thumbnails off: switching thumbnails on
    // again must not bring back an invalid name unnoticed.
    const bool badThumbName = thumbFolder && !IsValidFileName(EditFolderThumb->Text());
    StatusBar->SetSimpleText(badThumbName ? Sjis(kFormEnvBadFolderName) : std::string());
    EditFolderBackup->SetEnabled(CheckBoxBackup->Checked());
    UpdateOkButton();
}

// With nothing selected the index is -1 and the call does nothing. Otherwise the two boxes are set
// as a pair under the guard; a store between them would join the new command's key to the previous
// command's Shift. The guard is a counter, so a caller's own BeginProgramUpdate stays in force
// after the EndProgramUpdate here.
void TFormEnv::ShowSelectedShortcut() {
    const int id = ComboBoxAction->ItemIndex();
    if (id < 0 || id >= kShortcutCount) return;
    bool shift = false;
    const int position = GetShortcutKeyListIndex(int8_t(id), shift);
    BeginProgramUpdate();  // showing an assignment stores nothing
    ComboBoxKey->SetItemIndex(position);
    CheckBoxShift->SetChecked(shift);
    EndProgramUpdate();
    // Shift has no meaning without a key, so its box is disabled at position 0.
    CheckBoxShift->SetEnabled(position != 0);
    UpdateConflicts();
}

// Runs only for the user's own changes, as its callers test programUpdate_. The list position is
// passed on as it is, which is why the key box must keep the order the constructor gave it.
void TFormEnv::StoreShortcut() {
    const int id = ComboBoxAction->ItemIndex();
    if (id < 0 || id >= kShortcutCount) return;
    const int position = ComboBoxKey->ItemIndex();
    SetShortcutKeyListIndex(id, position, CheckBoxShift->Checked());
    CheckBoxShift->SetEnabled(position != 0);
    UpdateConflicts();
}

// The memo is emptied first, so conflicts already resolved do not linger. UpdateOkButton then
// makes its own list from the same table, so the button agrees with the lines shown.
void TFormEnv::UpdateConflicts() {
    std::vector<std::string> lines;
    ListShortcutConflicts(lines);
    MemoContend->Lines().Clear();
    for (const std::string& line : lines) MemoContend->Lines().Add(line);
    UpdateOkButton();
}

}  // namespace tavu
