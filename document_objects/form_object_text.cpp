/*
 * Lets the user edit one text object: its lines, face, size, margins, colours, edge and rotation.
 * LoadFromObject fills the controls from the object, and ApplyToText carries their values back;
 * the live preview, the object write and the layout measurement share that path. Tick boxes and
 * colours preview at once, while typed values go through MarkEdited and wait for the timer. The
 * loading flag silences both routes while the controls are being filled. LoadFontList has to run
 * before LoadFromObject, which can select a face only if the list already holds it.
 */
#include "document_objects/form_object_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "document/effect_growth.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/form_object_text_texts.h"
#include "document_objects/object_dialog_host.h"
#include "image/pixel_value.h"
#include "image/safe_math.h"
#include "image/time_ms.h"
#include "image/units.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_memo.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/gdi_device_context.h"
#include "platform/services_color_dialog.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/number_text.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/font_list.h"
#include "widgets/place_control.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Set by the constructor to the newest dialog and cleared when that same dialog is destroyed.
TFormObjectText* FormObjectText = nullptr;

namespace {

// FormCreate reads and SaveSettings writes under this section, so the two have to keep using the
// same one.
constexpr const char* kSection = "ObjectTextWindow";
// The constructor names the menu items from this table and later finds them by the same names. The
// position in the table is the slot number handed to RecentFont.
constexpr const char* const kRecentItemNames[10] = {
    "RecentFontItem0", "RecentFontItem1", "RecentFontItem2", "RecentFontItem3", "RecentFontItem4",
    "RecentFontItem5", "RecentFontItem6", "RecentFontItem7", "RecentFontItem8", "RecentFontItem9"};

// The converter takes plain char, hence the cast from char8_t; the bytes themselves are unchanged
// until Utf8ToSjis runs.
std::string Sjis(const char8_t* utf8) {
    return Utf8ToSjis(reinterpret_cast<const char*>(utf8));
}

// For arrows beside a box that holds fractions. StepNumberBox reads the box text and uses just the
// click direction, so the position is a dummy counter: it starts mid-range and wraps so that
// repeated clicks do not run into a stop.
void SetupStepUpDown(TUpDown* upDown) {
    upDown->SetMin(1);
    upDown->SetMax(10000);
    upDown->SetPosition(5000);
    upDown->SetWrap(true);
}

}  // namespace

// Builds the controls, gives them their texts and starting values, and attaches the handlers after
// that. Values that depend on the settings are left to FormCreate, and those that depend on an
// object to LoadFromObject.
TFormObjectText::TFormObjectText() : TForm("TFormObjectText", TFormStyle::Normal, TBorderStyle::Sizeable) {
    SetBorderIcons(biSystemMenu);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(523, 316);
    SetFont("Tahoma", 11);

    // From top to bottom: the settings, the edge settings (shown while an edge is chosen), the memo
    // and the status line.
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    PanelTop = new TPanel(this, "PanelTop");
    PanelTop->SetHeight(125);
    PanelTop->SetAlign(TAlign::Top);
    PanelTop->SetBevelOuter(TBevelCut::None);
    PanelEdge = new TPanel(this, "PanelEdge");
    // Equal to the height of PanelTop, so of the two panels aligned to the top this one lies
    // below. The memo is aligned to the client area and takes whatever room is left, growing when
    // this panel is hidden.
    PanelEdge->SetTop(125);
    PanelEdge->SetHeight(32);
    PanelEdge->SetAlign(TAlign::Top);
    PanelEdge->SetBevelOuter(TBevelCut::None);
    PanelEdge->SetVisible(false);
    Memo = new TMemo(this, "Memo");
    Memo->SetAlign(TAlign::Client);
    Memo->SetFont("Tahoma", 21);
    Memo->SetWordWrap(false);
    Memo->SetScrollBars(TScrollStyle::Both);

    TPanel* p = PanelTop;
    LabelFont = Place(new TLabel(p, "LabelFont"), 8, 12, 56, 13);
    ComboBoxFont = Place(new TComboBox(p, "ComboBoxFont"), 66, 8, 182, 21);
    ComboBoxFont->SetDropDownCount(16);
    UpDownFont = Place(new TUpDown(p, "UpDownFont"), 248, 8, 16, 21);
    // The range does not follow the length of the font list, because UpDownFontClick looks at the
    // direction of the click and moves the combo box itself.
    UpDownFont->SetMin(0);
    UpDownFont->SetMax(10);
    UpDownFont->SetWrap(true);
    SpeedButton = Place(new TSpeedButton(p, "SpeedButton"), 268, 8, 24, 22);
    LabelSize = Place(new TLabel(p, "LabelSize"), 302, 12, 36, 13);
    ComboBoxSize = Place(new TComboBox(p, "ComboBoxSize", TComboBoxStyle::DropDown), 340, 8, 56, 21);
    ComboBoxSize->SetImeEnabled(false);
    UpDownSize = Place(new TUpDown(p, "UpDownSize"), 396, 8, 16, 21);
    SetupStepUpDown(UpDownSize);
    LabelUnit = Place(new TLabel(p, "LabelUnit"), 418, 12, 30, 13);
    ComboBoxUnit = Place(new TComboBox(p, "ComboBoxUnit"), 450, 8, 64, 21);

    CheckBoxBold = Place(new TCheckBox(p, "CheckBoxBold"), 8, 38, 64, 17);
    CheckBoxItalic = Place(new TCheckBox(p, "CheckBoxItalic"), 76, 38, 80, 17);
    CheckBoxUnder = Place(new TCheckBox(p, "CheckBoxUnder"), 160, 38, 64, 17);
    CheckBoxStrike = Place(new TCheckBox(p, "CheckBoxStrike"), 228, 38, 80, 17);
    CheckBoxAA = Place(new TCheckBox(p, "CheckBoxAA"), 312, 38, 100, 17);
    CheckBoxColumn = Place(new TCheckBox(p, "CheckBoxColumn"), 416, 38, 100, 17);

    CheckBoxEdge = Place(new TCheckBox(p, "CheckBoxEdge"), 8, 66, 80, 17);
    LabelColor = Place(new TLabel(p, "LabelColor"), 96, 68, 40, 13);
    PaintBoxColor = Place(new TPaintBox(p, "PaintBoxColor"), 138, 62, 24, 24);
    LabelCharMargin = Place(new TLabel(p, "LabelCharMargin"), 176, 68, 36, 13);
    ComboBoxCharMargin =
        Place(new TComboBox(p, "ComboBoxCharMargin", TComboBoxStyle::DropDown), 214, 64, 48, 21);
    ComboBoxCharMargin->SetImeEnabled(false);
    UpDownCM = Place(new TUpDown(p, "UpDownCM"), 262, 64, 16, 21);
    SetupStepUpDown(UpDownCM);
    LabelLineMargin = Place(new TLabel(p, "LabelLineMargin"), 290, 68, 36, 13);
    ComboBoxLineMargin =
        Place(new TComboBox(p, "ComboBoxLineMargin", TComboBoxStyle::DropDown), 328, 64, 48, 21);
    ComboBoxLineMargin->SetImeEnabled(false);
    UpDownLM = Place(new TUpDown(p, "UpDownLM"), 376, 64, 16, 21);
    SetupStepUpDown(UpDownLM);

    LabelAlign = Place(new TLabel(p, "LabelAlign"), 8, 98, 56, 13);
    ComboBoxAlign = Place(new TComboBox(p, "ComboBoxAlign"), 66, 94, 90, 21);
    LabelRot = Place(new TLabel(p, "LabelRot"), 166, 98, 36, 13);
    EditRot = Place(new TEdit(p, "EditRot"), 204, 94, 40, 21);
    EditRot->SetImeEnabled(false);
    UpDownRot = Place(new TUpDown(p, "UpDownRot"), 244, 94, 16, 21);
    UpDownRot->SetMin(-180);
    UpDownRot->SetMax(180);
    // Associating the arrows with the edit field ties its number to their position. ApplyToText
    // takes the angle from the position and does not parse the field.
    UpDownRot->SetAssociate(EditRot);
    LabelDeg = Place(new TLabel(p, "LabelDeg"), 264, 98, 24, 13);
    CheckBoxPreview = Place(new TCheckBox(p, "CheckBoxPreview"), 288, 96, 76, 17);
    CheckBoxPreview->SetTabStop(false);
    BitBtnOk = Place(new TBitBtn(p, "BitBtnOk", TBitBtnKind::OK), 368, 92, 75, 25);
    BitBtnCancel = Place(new TBitBtn(p, "BitBtnCancel", TBitBtnKind::Cancel), 445, 92, 75, 25);

    LabelEdgeColor = Place(new TLabel(PanelEdge, "LabelEdgeColor"), 8, 10, 44, 13);
    PaintBoxEdge = Place(new TPaintBox(PanelEdge, "PaintBoxEdge"), 54, 4, 24, 24);
    LabelEdgeWidth = Place(new TLabel(PanelEdge, "LabelEdgeWidth"), 96, 10, 44, 13);
    EditEdge = Place(new TEdit(PanelEdge, "EditEdge"), 142, 6, 40, 21);
    EditEdge->SetImeEnabled(false);
    UpDownEdge = Place(new TUpDown(PanelEdge, "UpDownEdge"), 182, 6, 16, 21);
    UpDownEdge->SetMin(1);
    // LoadFromObject clamps a stored edge width to this same 1 to 64, so a change of the range has
    // to be made in both places.
    UpDownEdge->SetMax(64);
    UpDownEdge->SetAssociate(EditEdge);
    UpDownEdge->SetPosition(1);
    Label3 = Place(new TLabel(PanelEdge, "Label3"), 204, 10, 30, 13);

    // The tick of 100 ms is the resolution of the delayed preview and of the enabling of OK, both
    // handled in TimerTimer.
    Timer = new TTimer(this, "Timer", 100);
    PopupMenu = new TPopupMenu(this, "PopupMenu");
    for (const char* name : kRecentItemNames) new TMenuItem(PopupMenu->Items(), name);

    ApplyFormTexts(this, kFormObjectTextTexts, kFormObjectTextTextCount);
    // These values are set while no handler is attached yet, so they cannot start a preview or
    // mark an edit before FormCreate has initialised the state.
    UpDownRot->SetPosition(0);
    CheckBoxPreview->SetChecked(true);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
    CheckBoxBold->OnClick = [this](TObject* s) { CheckBoxBoldClick(s); };
    CheckBoxItalic->OnClick = [this](TObject* s) { CheckBoxItalicClick(s); };
    CheckBoxUnder->OnClick = [this](TObject* s) { CheckBoxUnderClick(s); };
    CheckBoxStrike->OnClick = [this](TObject* s) { CheckBoxStrikeClick(s); };
    CheckBoxColumn->OnClick = [this](TObject* s) { CheckBoxColumnClick(s); };
    CheckBoxAA->OnClick = [this](TObject* s) { CheckBoxAAClick(s); };
    CheckBoxEdge->OnClick = [this](TObject* s) { CheckBoxEdgeClick(s); };
    ComboBoxAlign->OnSelect = [this](TObject* s) { ComboBoxAlignSelect(s); };
    CheckBoxPreview->OnClick = [this](TObject* s) { CheckBoxPreviewClick(s); };
    ComboBoxUnit->OnSelect = [this](TObject* s) { ComboBoxUnitSelect(s); };
    ComboBoxSize->OnSelect = [this](TObject* s) { ComboBoxSizeSelect(s); };
    ComboBoxSize->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { ComboBoxSizeKeyUp(s, k, sh); };
    ComboBoxCharMargin->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        ComboBoxCharMarginKeyUp(s, k, sh);
    };
    ComboBoxLineMargin->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        ComboBoxLineMarginKeyUp(s, k, sh);
    };
    ComboBoxCharMargin->OnSelect = [this](TObject* s) { ComboBoxCharMarginSelect(s); };
    ComboBoxLineMargin->OnSelect = [this](TObject* s) { ComboBoxLineMarginSelect(s); };
    Memo->OnChange = [this](TObject* s) { MemoChange(s); };
    Memo->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { MemoKeyDown(s, k, sh); };
    Memo->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { MemoKeyUp(s, k, sh); };
    EditRot->OnChange = [this](TObject* s) { EditRotChange(s); };
    EditRot->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditRotKeyUp(s, k, sh); };
    EditEdge->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditEdgeKeyUp(s, k, sh); };
    UpDownEdge->OnClick = [this](TObject* s, TUDBtnType b) { UpDownEdgeClick(s, b); };
    UpDownRot->OnClick = [this](TObject* s, TUDBtnType b) { UpDownRotClick(s, b); };
    UpDownSize->OnClick = [this](TObject* s, TUDBtnType b) { UpDownSizeChangingEx(s, b); };
    UpDownCM->OnClick = [this](TObject* s, TUDBtnType b) { UpDownCMChangingEx(s, b); };
    UpDownLM->OnClick = [this](TObject* s, TUDBtnType b) { UpDownLMChangingEx(s, b); };
    ComboBoxFont->OnSelect = [this](TObject* s) { ComboBoxFontSelect(s); };
    UpDownFont->OnClick = [this](TObject* s, TUDBtnType b) { UpDownFontClick(s, b); };
    SpeedButton->OnClick = [this](TObject* s) { SpeedButtonClick(s); };
    for (int i = 0; i < 10; ++i) {
        auto* item = static_cast<TMenuItem*>(FindComponent(kRecentItemNames[i]));
        // The slot number is captured by value, so each item keeps its own and the handler need
        // not work it out from the sender.
        item->OnClick = [this, i](TObject*) { RecentFontItemClick(i); };
    }
    PaintBoxColor->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxColorMouseDown(s, b, sh, x, y);
    };
    PaintBoxEdge->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxEdgeMouseDown(s, b, sh, x, y);
    };
    PaintBoxColor->OnPaint = [this](TObject* s) { PaintBoxColorPaint(s); };
    // Both boxes share one paint handler because PaintSwatches draws the two swatches together.
    PaintBoxEdge->OnPaint = [this](TObject* s) { PaintBoxColorPaint(s); };
    Timer->SetEnabled(true);

    FormObjectText = this;
}

TFormObjectText::~TFormObjectText() {
    // If a newer dialog has taken over the global pointer, it is left alone; clearing it
    // unconditionally would lose that dialog.
    if (FormObjectText == this) FormObjectText = nullptr;
    // The controls and the timer go before the members their handlers use.
    DestroyComponents();
}

// --- Creation, settings, showing -------------------------------------------------------------------

void TFormObjectText::FormCreate(TObject*) {
    // Defaults come first and the configuration then overrides some of them, so a missing file or
    // key leaves a usable state.
    loading = false;
    previewPending = false;
    ComboBoxUnit->SetItemIndex(0);
    lastFontIndex = 0;
    ComboBoxAlign->SetItemIndex(0);
    textSwatch.Resize(PaintBoxColor->Width(), PaintBoxColor->Height());
    edgeSwatch.Resize(PaintBoxColor->Width(), PaintBoxColor->Height());
    textColor = 0xFF000000u;
    edgeColor = 0xFFFFFFFFu;
    if (const CConfigFile* config = ObjectDialogHost().config) {
        int32_t width = 0;
        // A width that cannot be a window's is a bad value and counts as missing, with what hangs on it.
        if (config->GetNum(kSection, "ClientWidth", width) && width > 0) {
            SetClientWidth(width);
            int32_t height = 0;
            if (config->GetNum(kSection, "ClientHeight", height) && height > 0) SetClientHeight(height);
            int32_t index = 0;
            // SaveSettings may have stored -1 when no face was selected; that becomes 0, the first
            // face in the list.
            if (config->GetNum(kSection, "LastFontIndex", index)) lastFontIndex = std::max(index, 0);
        }
    }
    // Cached so that SpeedButtonClick can refresh the ten items without looking them up by name
    // each time.
    for (int i = 0; i < 10; ++i) recentItems[i] = static_cast<TMenuItem*>(FindComponent(kRecentItemNames[i]));
}

// Writes the keys that FormCreate reads back. Without a configuration nothing is stored, and the
// next dialog starts from the defaults.
void TFormObjectText::SaveSettings() {
    CConfigFile* config = ObjectDialogHost().config;
    if (!config) return;
    config->SetNum(kSection, "ClientWidth", ClientWidth());
    config->SetNum(kSection, "ClientHeight", ClientHeight());
    config->SetNum(kSection, "LastFontIndex", lastFontIndex);
}

void TFormObjectText::FormShow(TObject*) {
    CheckSize();
    StatusBar->SetSimpleText(std::string());
    // A hidden or disabled control cannot take the focus, and the memo may be hidden, a case
    // TimerTimer also allows for.
    if (Memo->Visible() && Memo->Enabled()) Memo->SetFocus();
}

void TFormObjectText::FormResize(TObject*) {}

// --- The object panel's operations ---------------------------------------------------------------

void TFormObjectText::LoadFontList() {
    // The list is filled once; a second pass would add every face again. The flag stays set while
    // the host has no font list, so a later call can still fill it.
    if (!fontsPending) return;
    const CFontList* fonts = ObjectDialogHost().fonts;
    if (!fonts) return;
    for (int32_t i = 0; i < fonts->GetCount(); ++i) ComboBoxFont->Items().Add(fonts->GetName(i));
    // The remembered index may come from a session with more fonts installed. When it is past the
    // end, no face is selected here.
    if (lastFontIndex < ComboBoxFont->Items().Count()) ComboBoxFont->SetItemIndex(lastFontIndex);
    fontsPending = false;
}

void TFormObjectText::UpdateVerticalFromFont() {
    const std::string face = ComboBoxFont->Text();
    // On Windows a leading @ marks the vertical twin of a face, so the column box follows the
    // first character of the name. An empty name counts as horizontal.
    CheckBoxColumn->SetChecked(!face.empty() && face[0] == '@');
}

void TFormObjectText::FollowColumnWithFace() {
    // A plain face writes its characters on their side in a column; only its vertical twin stands
    // them upright, so ticking the box alone would leave the text lying down.
    const std::string face = ComboBoxFont->Text();
    const bool vertical = !face.empty() && face[0] == '@';
    // Nothing to do when box and face already agree. This also ends the chain when
    // UpdateVerticalFromFont has just set the box from the face.
    if (face.empty() || CheckBoxColumn->Checked() == vertical) return;
    // With "Face" chosen and the box ticked it looks for "@Face"; with "@Face" chosen and the box
    // cleared it looks for "Face". If the twin is not listed, the face stays and the box keeps the
    // user's choice.
    const int twin = ComboBoxFont->Items().IndexOf(vertical ? face.substr(1) : "@" + face);
    if (twin < 0) return;
    ComboBoxFont->SetItemIndex(twin);
    // Recorded here because this path does not go through FontChanged. No edit is marked either,
    // since CheckBoxColumnClick previews right afterwards.
    lastFontIndex = twin;
    CheckSize();
}

// Looks at all ten slots until one is filled, so an empty slot in front of a used one does not
// hide it.
bool TFormObjectText::HasRecentFonts() const {
    for (int i = 0; i < 10; ++i) {
        if (!RecentFont(i).empty()) return true;
    }
    return false;
}

void TFormObjectText::LoadFromObject(const CMangaVector& object) {
    // Setting controls can run their handlers. Without this flag a preview could write half-filled
    // controls back into the object being loaded.
    loading = true;
    const CTextBalloon& text = object.text;
    Memo->Lines().Clear();
    CheckBoxBold->SetChecked(text.bold);
    CheckBoxItalic->SetChecked(text.italic);
    CheckBoxUnder->SetChecked(text.under);
    CheckBoxStrike->SetChecked(text.strike);
    CheckBoxColumn->SetChecked(text.column);
    CheckBoxAA->SetChecked(object.prop.aa);
    ComboBoxUnit->SetItemIndex(text.unitPixel ? 1 : 0);
    ComboBoxSize->SetText(RealToShortString(text.cs, 2));
    ComboBoxCharMargin->SetText(RealToShortString(text.cm, 2));
    ComboBoxLineMargin->SetText(RealToShortString(text.lm, 2));
    // The box is given three choices, 0 to 2; a larger stored value shows as the last one.
    ComboBoxAlign->SetItemIndex(std::min<int>(text.align, 2));
    textColor = object.prop.color;
    edgeColor = text.edgeColor;
    CheckBoxEdge->SetChecked(text.edgePixel != 0);
    // A width of 0 means no edge, which is what the tick box shows. The arrows cannot hold 0, so
    // they show 1, the width an edge gets if it is then switched on.
    UpDownEdge->SetPosition(text.edgePixel != 0 ? std::clamp(text.edgePixel, 1, 64) : 1);
    // The field takes whole degrees from -180 to 180; it is given a value in range, never one that
    // would wrap round in its 16-bit position.
    UpDownRot->SetPosition(std::clamp(TruncToInt32(RadToDeg(text.rotRad)), -180, 180));
    int32_t index = -1;
    const CFontList* fonts = ObjectDialogHost().fonts;
    // The index from FindFace is not used, because the combo box has its own numbering and is
    // searched by name. A face found in neither leaves the present selection, and a later apply
    // would write that face into the object.
    if (fonts && fonts->FindFace(text.font, index)) {
        const int item = ComboBoxFont->Items().IndexOf(text.font);
        if (item >= 0) ComboBoxFont->SetItemIndex(item);
    }
    for (const std::string& line : text.lines) Memo->Lines().Add(line);
    // Edits caused by the filling are dropped before the handlers go live again, so merely opening
    // an object does not lead to a preview.
    previewPending = false;
    loading = false;
}

// With withLines false the object keeps its lines and its name, and just the settings are written.
void TFormObjectText::ApplyToObject(CMangaVector& object, bool withLines) {
    ApplyToText(object.text, object.prop, withLines);
}

bool TFormObjectText::MeasureLayout(const CMangaEngine& doc, const CMangaVector* replaced, bool withLines,
                                    CMangaVector::TTextLayout* layout) {
    // Works on copies, so measuring leaves the object untouched. Without an object to replace, it
    // starts from default values, as for a text about to be created.
    CTextBalloon text = replaced ? replaced->text : CTextBalloon();
    TMangaVectorProp prop = replaced ? replaced->prop : TMangaVectorProp();
    ApplyToText(text, prop, withLines);
    return CMangaVector::MeasureTextLayout(text, prop.aa, doc.GetDpi(), layout);
}

// Asks whether the document can take the text as it now stands in the dialog, before anything is
// written. If MeasureLayout gives no result there is no growth to weigh and the answer is true.
bool TFormObjectText::AllowLayout(const CMangaEngine& doc, const CMangaVector* object) {
    CMangaVector::TTextLayout layout;
    if (!MeasureLayout(doc, object, true, &layout)) return true;
    CGrowthCourse course;
    TakeTextLayout(layout, object, &course);
    return AllowDocumentGrowth(doc, course);
}

void TFormObjectText::ApplyToText(CTextBalloon& text, TMangaVectorProp& prop, bool withLines) {
    // An empty memo does not erase the text: the object then keeps its earlier lines and name.
    if (withLines && Memo->Lines().Count() > 0) {
        text.lines.clear();
        for (const std::string& line : Memo->Lines().Items()) text.AddLine(line);
        // The first line doubles as the object's name, so a change to it also changes what an
        // object list shows.
        prop.name = Memo->Lines().Strings(0);
    }
    text.bold = CheckBoxBold->Checked();
    text.italic = CheckBoxItalic->Checked();
    text.strike = CheckBoxStrike->Checked();
    text.under = CheckBoxUnder->Checked();
    text.column = CheckBoxColumn->Checked();
    text.unitPixel = ComboBoxUnit->ItemIndex() == 1;
    prop.aa = CheckBoxAA->Checked();
    // No selection is reported as -1 and becomes 0, which keeps the conversion to an unsigned byte
    // from turning it into 255.
    text.align = uint8_t(std::clamp(ComboBoxAlign->ItemIndex(), 0, 2));
    prop.color = textColor;
    text.edgeColor = edgeColor;
    // Clearing the box stores 0, so the chosen width is not kept in the object; the next load
    // shows 1.
    text.edgePixel = CheckBoxEdge->Checked() ? UpDownEdge->Position() : 0;
    text.rotRad = DegToRad(UpDownRot->Position());
    // In order; the first box that holds no number keeps its value and every later one too. A size
    // that is not above 0 counts as no number: there is no text of that size to lay out.
    double cs = 0, cm = 0, lm = 0;
    // With the boxes holding "12", "x" and "3", the size becomes 12 and both margins keep their
    // old values, although the 3 could be read.
    if (platform::ReadFieldReal(ComboBoxSize->Text(), &cs) && cs > 0) {
        text.cs = cs;
        if (platform::ReadFieldReal(ComboBoxCharMargin->Text(), &cm)) {
            text.cm = cm;
            if (platform::ReadFieldReal(ComboBoxLineMargin->Text(), &lm)) text.lm = lm;
        }
    }
    const std::string face = ComboBoxFont->Text();
    const CFontList* fonts = ObjectDialogHost().fonts;
    // Without a font list the character set is passed as 0, while the face name is still stored.
    text.SetFont(face.c_str(), fonts ? fonts->GetCharSet(face) : 0);
}

// --- Size check, edits and the delayed preview ------------------------------------------------------

void TFormObjectText::CheckSize() {
    // Used when no document is active, so that a size in points can still be converted.
    int32_t dpi = 600;
    if (const CMangaEngine* document = ActiveDocument()) dpi = document->GetDpi();
    double size = 10.0;
    if (!platform::ReadFieldReal(ComboBoxSize->Text(), &size)) size = 10.0;
    // Item 0 of the unit box is points, 72 to the inch: at 600 dpi a size of 72 is 600 pixels and
    // brings the warning, while 36 is 300 and does not. With the other unit the number is already
    // in pixels.
    const double pixels = ComboBoxUnit->ItemIndex() == 0 ? InchToPixel(size / 72, dpi) : size;
    StatusBar->SetSimpleText(pixels > 512 ? InLanguage(kFormObjectTextSizeWarning) : std::string());
    // The memo shows the chosen face at a fixed height, whatever the size of the text. That is why
    // font changes call this method too.
    Memo->SetFont(ComboBoxFont->Text(), 21);
}

// Each edit restarts the wait. Edits at 0, 300 and 600 ms give one preview, at the first tick
// after 1100 ms, instead of three costly renderings.
void TFormObjectText::MarkEdited() {
    if (loading) return;
    previewPending = true;
    lastEditTime = GetTimeMs();
}

void TFormObjectText::TimerTimer(TObject*) {
    if (!Visible()) return;
    // Compared first so that the panels are not laid out again at every tick.
    if (PanelEdge->Visible() != CheckBoxEdge->Checked()) PanelEdge->SetVisible(CheckBoxEdge->Checked());
    // With the memo hidden no text is demanded and OK stays available. Otherwise one non-empty
    // line is enough; a memo of blank lines disables OK, and with it the preview.
    bool hasText = !Memo->Visible();
    for (const std::string& line : Memo->Lines().Items()) hasText = hasText || !line.empty();
    if (BitBtnOk->Enabled() != hasText) BitBtnOk->SetEnabled(hasText);
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x00000100 it is 512, which is over 500.
    if (previewPending && uint32_t(GetTimeMs() - lastEditTime) > 500) {
        PreviewNow();
        // Cleared even if PreviewNow declined, so a refused preview is not tried again at every
        // tick but waits for the next edit.
        previewPending = false;
    }
}

void TFormObjectText::PreviewNow() {
    // OK being disabled means there is no text to show. The loading test protects the object while
    // LoadFromObject is still running.
    if (loading || !CheckBoxPreview->Checked() || !BitBtnOk->Enabled()) return;
    CMangaEngine* document = ActiveDocument();
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer) return;
    CMangaVector* object = layer->objects.GetCurrent();
    // The preview writes into the current object, so it must be a text. With several objects
    // selected nothing is previewed, as changing just one of them would be misleading.
    if (!object || object->prop.kind != TMangaVectorProp::kText || layer->objects.CountSelected() > 1) return;
    // A text that cannot be held is not shown: the preview goes off, the object stays as it is.
    if (!AllowLayout(*document, object)) {
        // If this runs the click handler, CheckBoxPreviewClick does nothing for a cleared box, so
        // there is no recursion.
        CheckBoxPreview->SetChecked(false);
        return;
    }
    const int32_t cursor = BeginWaitCursor();
    // The order matters: the values are stored, the image is rendered from them, and then the
    // document and the panel are redrawn from the result.
    ApplyToObject(*object, true);
    object->RenderText();
    RedrawActiveDocument();
    RefreshObjectPanel();
    RestoreCursor(cursor);
}

// This and the other tick boxes are single, finished choices, so they preview without the delay
// used for typing.
void TFormObjectText::CheckBoxBoldClick(TObject*) {
    PreviewNow();
}
void TFormObjectText::CheckBoxItalicClick(TObject*) {
    PreviewNow();
}
void TFormObjectText::CheckBoxUnderClick(TObject*) {
    PreviewNow();
}
void TFormObjectText::CheckBoxStrikeClick(TObject*) {
    PreviewNow();
}
void TFormObjectText::CheckBoxColumnClick(TObject*) {
    // While loading, the font box may still show the previous object's face. Following the box
    // then would switch faces on the basis of a mix of two objects.
    if (!loading) FollowColumnWithFace();
    PreviewNow();
}
void TFormObjectText::CheckBoxAAClick(TObject*) {
    PreviewNow();
}
void TFormObjectText::CheckBoxEdgeClick(TObject*) {
    PreviewNow();
}
void TFormObjectText::ComboBoxAlignSelect(TObject*) {
    PreviewNow();
}

void TFormObjectText::CheckBoxPreviewClick(TObject*) {
    // Switching the preview back on shows at once whatever was changed while it was off. Switching
    // it off leaves the object as last previewed.
    if (CheckBoxPreview->Checked()) PreviewNow();
}

// The number is not converted: 12 points becomes 12 pixels. The size check therefore has to run
// again with the same figure.
void TFormObjectText::ComboBoxUnitSelect(TObject*) {
    CheckSize();
    PreviewNow();
}

void TFormObjectText::ComboBoxSizeSelect(TObject*) {
    CheckSize();
    MarkEdited();
}

void TFormObjectText::ComboBoxSizeKeyUp(TObject*, uint16_t&, TShiftState) {
    MarkEdited();
}
void TFormObjectText::ComboBoxCharMarginKeyUp(TObject*, uint16_t&, TShiftState) {
    MarkEdited();
}
void TFormObjectText::ComboBoxLineMarginKeyUp(TObject*, uint16_t&, TShiftState) {
    MarkEdited();
}
void TFormObjectText::ComboBoxCharMarginSelect(TObject*) {
    MarkEdited();
}
void TFormObjectText::ComboBoxLineMarginSelect(TObject*) {
    MarkEdited();
}
void TFormObjectText::MemoChange(TObject*) {
    MarkEdited();
}
void TFormObjectText::EditRotChange(TObject*) {
    MarkEdited();
}
void TFormObjectText::EditEdgeKeyUp(TObject*, uint16_t&, TShiftState) {
    MarkEdited();
}
void TFormObjectText::UpDownEdgeClick(TObject*, TUDBtnType) {
    MarkEdited();
}
void TFormObjectText::UpDownRotClick(TObject*, TUDBtnType) {
    MarkEdited();
}

// Key strokes postpone a waiting preview without starting one.
void TFormObjectText::MemoKeyDown(TObject*, uint16_t&, TShiftState) {
    lastEditTime = GetTimeMs();
}
void TFormObjectText::MemoKeyUp(TObject*, uint16_t&, TShiftState) {
    lastEditTime = GetTimeMs();
}
void TFormObjectText::EditRotKeyUp(TObject*, uint16_t&, TShiftState) {
    lastEditTime = GetTimeMs();
}

void TFormObjectText::StepNumberBox(TComboBox* box, TUDBtnType direction, bool isSize) {
    double value = 0;
    // Text that is not a number is left as typed instead of being replaced by a stepped default.
    if (!platform::ReadFieldReal(box->Text(), &value)) return;
    value += direction == btNext ? 0.5 : -0.5;
    if (isSize) {
        // Keeps the size above 0, as ApplyToText requires: stepping 0.8 down gives 0.3, which is
        // raised to 0.5. The margins have no such floor, so 0 steps down to -0.5.
        value = std::max(value, 0.5);
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.1f", value);
        box->SetText(buf);
    } else {
        box->SetText(RealToShortString(value, 2));
    }
    CheckSize();
    MarkEdited();
}

void TFormObjectText::UpDownSizeChangingEx(TObject*, TUDBtnType direction) {
    StepNumberBox(ComboBoxSize, direction, true);
}

void TFormObjectText::UpDownCMChangingEx(TObject*, TUDBtnType direction) {
    StepNumberBox(ComboBoxCharMargin, direction, false);
}

void TFormObjectText::UpDownLMChangingEx(TObject*, TUDBtnType direction) {
    StepNumberBox(ComboBoxLineMargin, direction, false);
}

// --- Faces ----------------------------------------------------------------------------------------

void TFormObjectText::FontChanged() {
    UpdateVerticalFromFont();
    CheckSize();
    MarkEdited();
    lastFontIndex = ComboBoxFont->ItemIndex();
}

void TFormObjectText::ComboBoxFontSelect(TObject*) {
    FontChanged();
}

void TFormObjectText::UpDownFontClick(TObject*, TUDBtnType button) {
    const int count = ComboBoxFont->Items().Count();
    const int index = ComboBoxFont->ItemIndex();
    if (button == btNext) {
        // The up arrow moves towards the start of the list, against the usual sense of next. The
        // move stops at both ends, and with nothing selected it lands on the first face.
        ComboBoxFont->SetItemIndex(std::max(index - 1, 0));
    } else if (index + 1 < count) {
        ComboBoxFont->SetItemIndex(index + 1);
    }
    ComboBoxFontSelect(ComboBoxFont);
}

void TFormObjectText::SpeedButtonClick(TObject*) {
    const int32_t cursor = BeginWaitCursor();
    const std::string current = ComboBoxFont->Text();
    for (int i = 0; i < 10; ++i) {
        const std::string face = RecentFont(i);
        recentItems[i]->SetCaption(face);
        recentItems[i]->SetVisible(!face.empty());
        // The face already in use is shown but cannot be picked, which also tells the user which
        // one is current.
        recentItems[i]->SetEnabled(face != current);
    }
    RestoreCursor(cursor);
    const TPoint at = GetCursorPos();
    PopupMenu->Popup(at.x, at.y);
}

void TFormObjectText::SelectRecentFont(int index) {
    if (index < 0 || index > 9) return;
    const std::string face = RecentFont(index);
    const CFontList* fonts = ObjectDialogHost().fonts;
    int32_t listed = -1;
    // A remembered face may no longer be installed. It has to be known to the font list and
    // present in the combo box; otherwise the current face stays.
    if (face.empty() || !fonts || !fonts->FindFace(face, listed)) return;
    const int item = ComboBoxFont->Items().IndexOf(face);
    if (item < 0) return;
    ComboBoxFont->SetItemIndex(item);
    FontChanged();
}

void TFormObjectText::RecentFontItemClick(int index) {
    SelectRecentFont(index);
}

// --- Colours -------------------------------------------------------------------------------------

bool TFormObjectText::ChooseColor(uint32_t& colour) {
    // The chooser takes the window system's byte order, without alpha.
    uint32_t colorref = colour & 0x00FFFFFFu;
    // As an example, 0xFF112233 loses its alpha to become 0x00112233 and is swapped to 0x00332211
    // for the dialog. The result is swapped back and made opaque. On Cancel the caller's colour is
    // not touched.
    SwapRedBlue(colorref);
    if (!ChooseColorDialog(this, colorref)) return false;
    SwapRedBlue(colorref);
    colour = (colorref & 0x00FFFFFFu) | 0xFF000000u;
    return true;
}

void TFormObjectText::PaintBoxColorMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // Cancelling the dialog starts no preview, but the swatches are repainted in either case.
    if (ChooseColor(textColor)) PreviewNow();
    PaintSwatches();
}

void TFormObjectText::PaintBoxEdgeMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (ChooseColor(edgeColor)) PreviewNow();
    PaintSwatches();
}

void TFormObjectText::PaintBoxColorPaint(TObject*) {
    PaintSwatches();
}

void TFormObjectText::PaintSwatches() {
    const struct {
        CImage32* swatch;
        uint32_t colour;
        TPaintBox* box;
    } swatches[] = {{&textSwatch, textColor, PaintBoxColor}, {&edgeSwatch, edgeColor, PaintBoxEdge}};
    for (const auto& s : swatches) {
        CImage32& image = *s.swatch;
        // A swatch has no pixels until FormCreate has given it a size, and a paint before that is
        // skipped.
        if (!image.pixels) continue;
        image.Fill(s.colour);
        image.DrawRectOutline(0, 0, image.width, image.height, 0xFFFF0000u, 255);
        // The second outline lies one pixel inside the first, making a frame two pixels thick: for
        // a 24 by 24 swatch they measure 24 and 22 a side.
        image.DrawRectOutline(1, 1, image.width - 2, image.height - 2, 0xFFFF0000u, 255);
        // Draws straight to the box instead of waiting for a paint message, so a newly chosen
        // colour shows at once.
        if (auto dc = GetWindowDC(s.box))
            dc->DrawPixels(0, 0, image.pixels, image.width, image.height, image.width);
    }
}

// --- English ---------------------------------------------------------------------------------------

void ApplyFormObjectTextEnglish(TFormObjectText* form) {
    if (!form) return;
    ApplyFormTexts(form, kFormObjectTextEnglishTexts, kFormObjectTextEnglishTextCount);
    // Clearing the items loses the selection, so it is remembered and set again. This relies on
    // the English items standing in the same order as those they replace.
    const int selected = form->ComboBoxAlign->ItemIndex();
    form->ComboBoxAlign->Items().Clear();
    const std::string items = Sjis(kFormObjectTextEnglishAlignItems);
    size_t start = 0;
    // Cuts the text at line feeds, so "A\nB\nC" gives A and B here and C after the loop. Searching
    // the Shift-JIS bytes works because the second byte of a character is never a line feed.
    for (size_t end; (end = items.find('\n', start)) != std::string::npos; start = end + 1) {
        form->ComboBoxAlign->Items().Add(items.substr(start, end - start));
    }
    form->ComboBoxAlign->Items().Add(items.substr(start));
    form->ComboBoxAlign->SetItemIndex(selected);
}

}  // namespace tavu
