/*
 * Keeps six colour sets, shows one as a grid in a tool window, and lets the user pick, add, edit,
 * reorder and delete entries. Mouse events go to the view, which answers with an action;
 * ApplyViewAction turns that into a new foreground or background colour in the paint state and
 * tells the other tool windows. The combo box index chooses the set that both the view and the
 * edits work on. Two flags for each set, damaged and changed, are set by loading and editing and
 * decide in SaveState whether its file may be written.
 */
#include "panels/brushes/form_palette.h"

#include "document/manga_control.h"
#include "panels/brushes/form_palette_texts.h"
#include "panels/brushes/palette_file.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/fs_file.h"
#include "platform/gdi_canvas.h"
#include "platform/services_screen.h"
#include "support/file_services.h"
#include "support/number_text.h"
#include "support/refused_settings.h"
#include "widgets/message_box.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

// Set by the constructors and cleared by the destructors, so code using them must allow for null.
TFormPalette* FormPalette = nullptr;
TFormPaletteProp* FormPaletteProp = nullptr;

namespace {

// Passed to the TToolWindow constructor as the section for this window's placement.
constexpr const char* kPaletteWindowSection = "PaletteWindow";

// Takes one byte of a 0xAARRGGBB colour as decimal text: for 0xFF3366CC, shift 16 gives "51",
// shift 8 "102" and shift 0 "204".
std::string ChannelText(uint32_t colour, int shift) { return IntToString(int32_t((colour >> shift) & 0xFF)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The entry dialog.

TFormPaletteProp::TFormPaletteProp() : TForm("TFormPaletteProp", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormPaletteProp = this;
    SetBorderIcons(0);
    SetCaption(Sjis(u8"パレット情報"));
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(226, 101);
    SetFont("Tahoma", 11);
    LabelName = Place(new TLabel(this, "LabelName"), 12, 12, 30, 13);
    LabelName->SetCaption(Sjis(u8"名前"));
    EditName = Place(new TEdit(this, "EditName"), 48, 8, 169, 21);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 16, 68, 97, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 116, 68, 89, 25);
    Label1 = Place(new TLabel(this, "Label1"), 32, 40, 10, 13);
    Label1->SetCaption("R");
    EditR = Place(new TEdit(this, "EditR"), 48, 36, 33, 21);
    EditR->SetText("255");
    Label2 = Place(new TLabel(this, "Label2"), 96, 40, 10, 13);
    Label2->SetCaption("G");
    EditG = Place(new TEdit(this, "EditG"), 112, 36, 33, 21);
    EditG->SetText("255");
    Label3 = Place(new TLabel(this, "Label3"), 160, 40, 10, 13);
    Label3->SetCaption("B");
    EditB = Place(new TEdit(this, "EditB"), 176, 36, 37, 21);
    EditB->SetText("255");
    OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormPaletteProp::~TFormPaletteProp() {
    // The check keeps a later instance's pointer from being cleared when an older one is
    // destroyed.
    if (FormPaletteProp == this) FormPaletteProp = nullptr;
    DestroyComponents();
}

// The same dialog object serves every edit, so the focus is put back on the name at each
// activation instead of staying where the last edit left it.
void TFormPaletteProp::FormActivate(TObject*) { EditName->SetFocus(); }

// The alpha byte is not shown; GetEntry puts it back as 255.
void TFormPaletteProp::SetEntry(const CMangaPalette& entry) {
    EditName->SetText(entry.name);
    EditR->SetText(ChannelText(entry.color, 16));
    EditG->SetText(ChannelText(entry.color, 8));
    EditB->SetText(ChannelText(entry.color, 0));
}

bool TFormPaletteProp::GetEntry(CMangaPalette* entry) const {
    uint8_t r = 0, g = 0, b = 0;
    // All three channels are parsed into locals before entry is touched, so a bad one leaves both
    // name and colour as they were.
    if (!ParseColorChannel(EditR->Text(), &r) || !ParseColorChannel(EditG->Text(), &g) ||
        !ParseColorChannel(EditB->Text(), &b))
        return false;
    entry->name = EditName->Text();
    // The result is always opaque: 255, 128, 0 becomes 0xFFFF8000.
    entry->color = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    return true;
}

namespace {

// Shows the dialog on entry; true with entry updated when the user confirmed numbers for every channel.
// A channel that is not a number is refused with a message and nothing changes.
bool EditPaletteEntry(TForm* owner, CMangaPalette* entry) {
    // Without the dialog the edit counts as cancelled, so callers need no check of their own.
    if (!FormPaletteProp) return false;
    FormPaletteProp->SetEntry(*entry);
    if (FormPaletteProp->ShowModal() != mrOk) return false;
    if (FormPaletteProp->GetEntry(entry)) return true;
    ShowMessageBox(owner, InLanguage(kPaletteBadChannel), 2, 0);
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The palette window.

TFormPalette::TFormPalette()
    : TToolWindow("TFormPalette", TBorderStyle::SizeToolWin, kPaletteWindowSection, true) {
    FormPalette = this;
    SetCaption(Sjis(u8"パレット"));
    SetClientSize(205, 74);
    SetFont("Tahoma", 11);

    Panel = new TPanel(this, "Panel");
    Panel->SetAlign(TAlign::Top);
    Panel->SetHeight(25);
    SpeedButtonAdd = Place(new TSpeedButton(Panel, "SpeedButtonAdd"), 2, 2, 20, 20);
    SpeedButtonAdd->SetCaption("+");
    SpeedButtonAdd->SetHint(Sjis(u8"現在の色をパレットに追加します"));
    SpeedButtonDelete = Place(new TSpeedButton(Panel, "SpeedButtonDelete"), 22, 2, 20, 20);
    SpeedButtonDelete->SetCaption("-");
    SpeedButtonDelete->SetHint(Sjis(u8"アクティブなパレットを削除します"));
    PaintBox = Place(new TPaintBox(Panel, "PaintBox"), 44, 4, 18, 18);
    LabelName = Place(new TLabel(Panel, "LabelName"), 66, 6, 70, 13);
    LabelName->SetCaption("NONAME");
    ComboBox = Place(new TComboBox(Panel, "ComboBox"), 144, 2, 58, 21);
    ComboBox->SetAnchors(akTop | akRight);
    ComboBox->SetTabStop(false);
    // The position of an item is its set number and must match the suffixes in GetSetFilePath:
    // "--" is set 0, "A" is set 1.
    for (const char* item : {"--", "A", "B", "C", "D", "E"}) ComboBox->Items().Add(item);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    ScrollBar = new TScrollBar(this, "ScrollBar", true);
    ScrollBar->SetAlign(TAlign::Right);
    ScrollBar->SetWidth(17);
    ScrollBar->SetEnabled(false);
    ScrollBar->SetTabStop(false);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnPaint = [this](TObject*) { Redraw(); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };
    ForwardKeys(BrushPanelRoutes());
    ForwardWheel(BrushPanelRoutes());
    ScrollBar->OnScroll = [this](TObject*, TScrollCode, int&) { Redraw(); };
    ScrollBar->OnChange = [this](TObject*) { Redraw(); };
    ComboBox->OnSelect = [this](TObject* s) { ComboBoxSelect(s); };
    SpeedButtonAdd->OnClick = [this](TObject* s) { SpeedButtonAddClick(s); };
    SpeedButtonDelete->OnClick = [this](TObject* s) { SpeedButtonDeleteClick(s); };
    PaintBox->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {};
}

TFormPalette::~TFormPalette() {
    if (FormPalette == this) FormPalette = nullptr;
    // Destroying the components resizes the window; nothing of it may be drawn any more.
    OnResize = nullptr;
    OnPaint = nullptr;
    DestroyComponents();
}

// The combo box is put on set 0 and the view bound to sets[0] before the files are read. LoadSets
// then fills the same array elements in place, so the binding stays good and no second Bind is
// needed. FormResize is called by hand at the end to give the view its size from the final
// placement.
void TFormPalette::FormCreate(TObject*) {
    SetImeEnabled(false);
    ComboBox->SetItemIndex(0);
    view.Bind(ScrollBar, Panel->Height(), &sets[0]);
    foreSwatch.Resize(PaintBox->Width(), PaintBox->Height());
    if (!RestorePlacement(BrushPanelHost().config)) PlaceDefault();
    LoadSets();
    Redraw();
    FormResize(this);
    UpdateStatus();
    ComboBox->SetMessageHook(this, kHookWheel | kHookKeyDown | kHookKeyUp);
}

// The combo box can report -1 for no selection; falling back to 0 makes the result always a valid
// index into sets, setChanged and setDamaged.
int32_t TFormPalette::CurrentSet() const {
    const int i = ComboBox->ItemIndex();
    return i >= 0 && i < 6 ? i : 0;
}

// Set 2 gives settingsFolder followed by "paletteB.xml". No separator is added, so the folder must
// already end with one. A number outside 0 to 5 gives the file of set 0.
std::string TFormPalette::GetSetFilePath(int32_t set) {
    static const char* const kSuffix[6] = {"", "A", "B", "C", "D", "E"};
    if (set < 0 || set > 5) set = 0;
    return BrushPanelHost().settingsFolder + "palette" + kSuffix[set] + ".xml";
}

void TFormPalette::LoadSets() {
    for (int32_t i = 0; i < 6; ++i) {
        TXmlRefusal refusal;
        const std::string path = GetSetFilePath(i);
        ReadPaletteFile(path, &sets[i], &setDamaged[i], &refusal);
        if (refusal.kind != EXmlRefusal::kNone) {
            SetRefusedSettingsFileAside(path, refusal);
            // If the refused file is still at its path after the attempt to move it aside, the set
            // stays marked as damaged and SaveState leaves the file alone until the user changes
            // the set.
            setDamaged[i] = PathExists(path);
        }
        setChanged[i] = false;
    }
}

// Stores the placement first, so it is kept even when there is no settings folder, which counts as
// success. A failed set does not stop the loop: the remaining sets are still saved and one message
// lists all the failed paths.
bool TFormPalette::SaveState() {
    StorePlacement(BrushPanelHost().config);
    if (BrushPanelHost().settingsFolder.empty()) return true;
    bool ok = true;
    std::string failed;
    for (int32_t i = 0; i < 6; ++i) {
        // What was read from a damaged file may be less than it holds, so the file is only
        // replaced once the user has edited that set.
        if (setDamaged[i] && !setChanged[i]) continue;
        const std::string path = GetSetFilePath(i);
        bool done = true;
        // An empty set is stored as no file at all. Its old file has to be removed, or the deleted
        // entries would come back at the next load.
        if (!sets[i].empty())
            done = WritePaletteFile(path, sets[i]);
        else if (PathExists(path))
            done = RemoveFile(path);
        if (!done) {
            ok = false;
            failed += "\n" + path;
        }
    }
    if (!ok) ShowMessageBox(this, InLanguage(kPaletteNotSaved) + "\n" + failed, 2, 0);
    return ok;
}

void TFormPalette::PlaceDefault() {
    TForm* colour = HostToolWindow("TFormColor");
    const int w = colour ? colour->Width() : Width();
    int left = Left(), top = Top();
    if (colour) {
        // On a tall desktop the window goes directly below the colour window with the same width:
        // a colour window at top 300 and 250 high puts it at 550.
        if (GetSystemMetrics(SM_CYVIRTUALSCREEN) >= 1000) {
            left = colour->Left();
            top = colour->Top() + colour->Height();
        } else {
            // On a lower desktop it goes to the left of the colour window, near the bottom of the
            // main window. With the main window at top 0, 768 high, and a status bar of 20, top is
            // 768 - 100 - 20 - 4 = 644; the 100 is the height given to SetBounds below and must
            // change with it.
            left = colour->Left() - w;
            int statusHeight = 0;
            TForm* main = FindFormByClass("TMainForm");
            if (main) {
                if (auto* bar = dynamic_cast<TControl*>(main->FindComponent("StatusBar"))) statusHeight = bar->Height();
                top = main->Top() + main->Height() - 100 - statusHeight - 4;
            }
            auto& host = BrushPanelHost();
            if (host.clampBelowMenuBar) top = host.clampBelowMenuBar(top);
        }
    }
    SetBounds(left, top, w, 100);
    ShowPlaced();
}

// The grid gets what the scroll bar, top panel and status bar leave. A client area of 205 by 74
// with a 17 wide scroll bar and bars of 25 and 19 leaves 188 by 30.
void TFormPalette::FormResize(TObject*) {
    const int gridWidth = ClientWidth() - ScrollBar->Width();
    const int gridHeight = ClientHeight() - (Panel->Height() + StatusBar->Height());
    view.Resize(gridWidth, gridHeight);
    Redraw();
}

// Paints the grid straight onto the form and the foreground swatch onto its paint box. The colour
// is read from the paint state each time, so changes made elsewhere show at the next redraw;
// without a paint state it is opaque black.
void TFormPalette::Redraw() {
    view.Draw(this);
    CMangaControl* paint = HostPaintState();
    foreSwatch.Fill(paint ? paint->GetForeColor() : 0xFF000000);
    foreSwatch.DrawRectOutline(0, 0, foreSwatch.width, foreSwatch.height, 0xFF000000, 255);
    if (TCanvas* canvas = PaintBox->Canvas()) foreSwatch.BltToDC(canvas->Handle(), 0, 0);
}

// The label names the selected entry and the status bar the one under the pointer. The hover index
// is checked against the current set because it may outlive a change of set or a deletion.
void TFormPalette::UpdateStatus() {
    const bool selected = view.HasSelection();
    SpeedButtonDelete->SetEnabled(selected);
    LabelName->SetCaption(selected ? view.GetSelectedEntry().name : std::string());
    const int32_t hover = view.hoverIndex;
    const CPaletteSet& set = sets[CurrentSet()];
    StatusBar->SetSimpleText(hover >= 0 && hover < int32_t(set.size()) ? set[size_t(hover)].name : std::string());
}

void TFormPalette::ComboBoxSelect(TObject*) {
    const int i = ComboBox->ItemIndex();
    if (i < 0 || i > 5) return;
    view.Bind(ScrollBar, Panel->Height(), &sets[i]);
    // When no window takes the request, the marks made in the previous set are cleared here, since
    // their indexes mean nothing in the new one.
    if (!HostToolWindowRequest(TToolWindowRequest::kColorFollowForeColor)) {
        view.ClearMarks();
        Redraw();
    }
}

// Clearing the items loses the selection, so the index is saved before and put back after. The set
// shown stays the same and the view needs no new binding.
void TFormPalette::UpdateSetCombo() {
    const int index = ComboBox->ItemIndex();
    ComboBox->Items().Clear();
    for (int32_t i = 0; i < 6; ++i) ComboBox->Items().Add(HostSetComboLabel(kPaletteSets, i));
    ComboBox->SetItemIndex(index);
}

void TFormPalette::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    rightButton = button == mbRight;
    const TPaletteAction action = view.MouseDown(x, y, rightButton);
    ApplyViewAction(action);
    Redraw();
}

void TFormPalette::FormMouseMove(TObject*, TShiftState, int x, int y) {
    ApplyViewAction(view.MouseMove(x, y));
    Redraw();
    UpdateStatus();
}

void TFormPalette::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
    // Read before MouseUp, which may end the drag. Only a release that ends a drag with kind 1
    // marks the set as changed; a plain click leaves it unmarked.
    const bool wasDragging = view.dragging;
    const TPaletteAction action = view.MouseUp(x, y);
    if (wasDragging && action.kind == 1) setChanged[CurrentSet()] = true;
    ApplyViewAction(action);
    Redraw();
    UpdateStatus();
}

// Kind 1 makes an entry the foreground colour and selects it; kind 2 sets the background colour
// and leaves the selection alone. Other kinds do nothing, so callers can pass on every answer of
// the view.
void TFormPalette::ApplyViewAction(const TPaletteAction& action) {
    if (action.kind == 1) {
        SelectEntry(action.foreIndex);
    } else if (action.kind == 2) {
        const CPaletteSet& set = sets[CurrentSet()];
        const int32_t i = action.backIndex;
        CMangaControl* paint = HostPaintState();
        if (i >= 0 && i < int32_t(set.size()) && paint) {
            paint->backColor = set[size_t(i)].color;
            HostToolWindowRequest(TToolWindowRequest::kColorRedraw);
            HostToolWindowRequest(TToolWindowRequest::kToolOptionsPreviews);
            Redraw();
        }
    }
}

// The paint state is changed before the requests, so the windows that answer them read the new
// colour. SetSelected comes after them, so the chosen index holds whatever they did to the marks.
void TFormPalette::SelectEntry(int32_t index) {
    const CPaletteSet& set = sets[CurrentSet()];
    if (index < 0 || index >= int32_t(set.size())) return;
    if (CMangaControl* paint = HostPaintState()) paint->SetForeColor(set[size_t(index)].color);
    HostToolWindowRequest(TToolWindowRequest::kColorFollowForeColor);
    HostToolWindowRequest(TToolWindowRequest::kToolOptionsPreviews);
    view.SetSelected(index);
    UpdateStatus();
}

// A form gets no mouse moves once the pointer has left it, so this compares the cursor position
// with the grid. It acts only on the step from inside to outside, which avoids a redraw at each
// call.
void TFormPalette::TrackHover() {
    const TPoint p = ScreenToClient(GetCursorPos());
    const bool inside = p.x >= 0 && p.y >= Panel->Height() && p.x < view.picture.width &&
                        p.y < Panel->Height() + view.picture.height;
    if (pointerInside && !inside) {
        view.SetHover(-1);
        Redraw();
        UpdateStatus();
    }
    pointerInside = inside;
}

void TFormPalette::SpeedButtonAddClick(TObject*) {
    CMangaControl* paint = HostPaintState();
    CMangaPalette entry;
    entry.color = paint ? paint->GetForeColor() : 0xFF000000;
    if (!EditPaletteEntry(this, &entry)) return;
    const int32_t set = CurrentSet();
    sets[set].push_back(entry);
    setChanged[set] = true;
    // The new entry is the last one, so it is selected by size minus one, which also makes an
    // edited colour the foreground colour.
    SelectEntry(int32_t(sets[set].size()) - 1);
}

void TFormPalette::FormDblClick(TObject*) {
    CPaletteSet& set = sets[CurrentSet()];
    const int32_t hover = view.hoverIndex;
    if (hover >= 0 && hover < int32_t(set.size())) {
        // The entry is edited in place, and a cancelled or refused edit leaves it and the changed
        // flag untouched.
        if (EditPaletteEntry(this, &set[size_t(hover)])) setChanged[CurrentSet()] = true;
    }
    Redraw();
}

void TFormPalette::SpeedButtonDeleteClick(TObject*) {
    // The selection is tested before the deletion, which would remove what the test looks for.
    // Deleting the last entry leaves an empty set, whose file SaveState then removes.
    if (view.HasSelection()) setChanged[CurrentSet()] = true;
    view.DeleteSelected();
    Redraw();
    UpdateStatus();
}

}  // namespace tavu
