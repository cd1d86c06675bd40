/*
 * Asks what a new image should be: a size, resolution, layer and background on one page, or a
 * template file on the other. Setup has to run before the dialog is shown, because it ties the
 * size fields to SizeEdit and loads the stored values and presets. SizeEdit holds both sides in
 * pixels, unrounded; typed sizes, units, paper types, resolutions and presets all end up there,
 * and the previews and the status bar are drawn from it. OK goes through ReadRequest, which names
 * the first entry it refuses and so keeps the dialog open. SaveSettings writes the values and
 * presets back.
 */
#include "settings/form_new.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "commands/canvas_size_check.h"
#include "commands/dialog_util.h"
#include "document/manga_core.h"
#include "formats/images/picture_failure.h"
#include "formats/native/document_save.h"
#include "formats/native/svk_container.h"
#include "image/runtime_info.h"
#include "image/safe_math.h"
#include "image/size_fit.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_list_box.h"
#include "platform/forms_page_control.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "settings/form_new_texts.h"
#include "settings/new_image_preview.h"
#include "support/config_file.h"
#include "support/file_enum.h"
#include "support/file_services.h"
#include "support/number_text.h"
#include "support/paper_types.h"
#include "support/refused_settings.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/color_chooser.h"
#include "widgets/desktop_open.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// The one instance, made by NewImageForm on demand. The destructor clears it, so a later call
// makes a new form and does not return a dead one.
TFormNew* g_form = nullptr;

constexpr const char* kSection = "NewWindow";
constexpr const char* kStyleFileName = "style.xml";
constexpr uint16_t kVkDelete = 46;

std::string Sjis(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// 0x00BBGGRR and 0xAARRGGBB share the green byte; red and blue change places.
uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16); }

// A size in pixels as the status bar shows it: rounded, and finite whatever was typed.
std::string RoundedText(double pixels) {
    // For example 2000.5 shows as 2001, and a size that is infinite or not a number shows as 0.
    return IntToString(TruncToInt32(RoundHalfAway(std::isfinite(pixels) ? pixels : 0.0)));
}

// Paints straight onto the page at the place of the given control, which serves only as a
// position. An empty picture or a page that is not showing is passed over.
void DrawOnSheet(TTabSheet* sheet, const CImage32& picture, TControl* at) {
    if (!picture.pixels || !sheet->Showing()) return;
    if (auto dc = GetWindowDC(sheet)) dc->DrawPixels(at->Left(), at->Top(), picture.pixels, picture.width,
                                                     picture.height, picture.width);
}

}  // namespace

// Builds the controls and connects the handlers only. The values come later from Setup, which
// calls FormCreate itself, as no OnCreate handler is set here.
TFormNew::TFormNew() : TForm("TFormNew", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(470, 396);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    PageControl = Place(new TPageControl(this, "PageControl"), 8, 8, 454, 320);
    TabSheetSize = new TTabSheet(PageControl, "TabSheetSize");
    TabSheetTemplate = new TTabSheet(PageControl, "TabSheetTemplate");

    TTabSheet* s = TabSheetSize;
    // The fields stand clear of the longest label of either language, and the lists show their
    // longest entry (the paper sizes with their measures) whole.
    LabelWidth = Place(new TLabel(s, "LabelWidth"), 8, 12, 44, 13);
    EditWidth = Place(new TEdit(s, "EditWidth"), 60, 8, 68, 21);
    ComboBoxX = Place(new TComboBox(s, "ComboBoxX"), 132, 8, 60, 21);
    LabelHeight = Place(new TLabel(s, "LabelHeight"), 8, 40, 44, 13);
    EditHeight = Place(new TEdit(s, "EditHeight"), 60, 36, 68, 21);
    ComboBoxY = Place(new TComboBox(s, "ComboBoxY"), 132, 36, 60, 21);
    LabelType = Place(new TLabel(s, "LabelType"), 8, 68, 44, 13);
    ComboBoxType = Place(new TComboBox(s, "ComboBoxType"), 60, 64, 232, 21);
    LabelReso = Place(new TLabel(s, "LabelReso"), 8, 96, 44, 13);
    // This list also accepts typing, so a resolution can arrive by selection or by key; both
    // handlers end in ApplyDpiText.
    ComboBoxDpi = Place(new TComboBox(s, "ComboBoxDpi", TComboBoxStyle::DropDown), 60, 92, 68, 21);
    Label4 = Place(new TLabel(s, "Label4"), 132, 96, 30, 13);
    LabelLayer = Place(new TLabel(s, "LabelLayer"), 8, 124, 44, 13);
    ComboBoxLayer = Place(new TComboBox(s, "ComboBoxLayer"), 60, 120, 160, 21);
    LabelBG = Place(new TLabel(s, "LabelBG"), 8, 152, 44, 13);
    ComboBoxAlpha = Place(new TComboBox(s, "ComboBoxAlpha"), 60, 148, 100, 21);
    PaintBoxColor = Place(new TPaintBox(s, "PaintBoxColor"), 167, 148, 29, 21);
    LabelStyle = Place(new TLabel(s, "LabelStyle"), 8, 178, 184, 13);
    ListBoxStyle = Place(new TListBox(s, "ListBoxStyle"), 8, 194, 430, 62);
    ButtonDelete = Place(new TButton(s, "ButtonDelete"), 8, 262, 110, 23);
    LabelPreview = Place(new TLabel(s, "LabelPreview"), 316, 8, 121, 13);
    PaintBoxPreview = Place(new TPaintBox(s, "PaintBoxPreview"), 316, 24, 121, 153);

    TTabSheet* t = TabSheetTemplate;
    LabelTemplateFile = Place(new TLabel(t, "LabelTemplateFile"), 8, 8, 296, 13);
    ListBoxTemplate = Place(new TListBox(t, "ListBoxTemplate"), 8, 24, 300, 228);
    ButtonTemplate = Place(new TButton(t, "ButtonTemplate"), 8, 260, 300, 25);
    LabelPreview2 = Place(new TLabel(t, "LabelPreview2"), 316, 8, 121, 13);
    PaintBoxPreview2 = Place(new TPaintBox(t, "PaintBoxPreview2"), 316, 24, 121, 153);

    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 296, 336, 80, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 382, 336, 80, 25);

    ApplyFormTexts(this, kFormNewTexts, kFormNewTextCount);
    // Added in the order of the paper table, so the selected index can be handed to GetPaperType
    // as it is.
    for (int32_t i = 0; i < kPaperTypeCount; ++i)
        ComboBoxType->Items().Add(Utf8ToSjis(PaperTypeCaption(i, false)));
    PaintBoxColor->SetHint(Sjis(u8"クリックで色指定"));
    EditWidth->SetImeEnabled(false);
    EditHeight->SetImeEnabled(false);
    // The two preview boxes stay hidden and only mark where and how large the pictures are drawn
    // on the pages. PaintBoxColor is left visible since it takes the mouse press.
    PaintBoxPreview->SetVisible(false);
    PaintBoxPreview2->SetVisible(false);
    PageControl->SetActivePageIndex(0);

    // A new showing starts without a refused field, so FocusFieldToMend goes to the width.
    OnShow = [this](TObject*) { fieldToMend = nullptr; };
    OnActivate = [this](TObject* x) { FormActivate(x); };
    OnPaint = [this](TObject* x) { FormPaint(x); };
    // The previews are drawn on the pages and not by controls of their own, so they must be drawn
    // again whenever a page is painted.
    TabSheetSize->OnPaint = [this](TObject* x) { FormPaint(x); };
    TabSheetTemplate->OnPaint = [this](TObject* x) { FormPaint(x); };
    PageControl->OnChange = [this](TObject* x) { PageControlChange(x); };
    EditWidth->OnKeyUp = [this](TObject* x, uint16_t& k, TShiftState sh) { EditWidthKeyUp(x, k, sh); };
    EditHeight->OnKeyUp = [this](TObject* x, uint16_t& k, TShiftState sh) { EditHeightKeyUp(x, k, sh); };
    ComboBoxX->OnSelect = [this](TObject* x) { ComboBoxXSelect(x); };
    ComboBoxY->OnSelect = [this](TObject* x) { ComboBoxYSelect(x); };
    ComboBoxType->OnSelect = [this](TObject* x) { ComboBoxTypeSelect(x); };
    ComboBoxDpi->OnSelect = [this](TObject* x) { ComboBoxDpiSelect(x); };
    ComboBoxDpi->OnKeyUp = [this](TObject* x, uint16_t& k, TShiftState sh) { ComboBoxDpiKeyUp(x, k, sh); };
    ComboBoxAlpha->OnSelect = [this](TObject* x) { ComboBoxAlphaChange(x); };
    ListBoxStyle->OnClick = [this](TObject* x) { ListBoxStyleClick(x); };
    ListBoxStyle->OnKeyDown = [this](TObject* x, uint16_t& k, TShiftState sh) { ListBoxStyleKeyDown(x, k, sh); };
    ButtonDelete->OnClick = [this](TObject* x) { ButtonDeleteClick(x); };
    PaintBoxColor->OnMouseDown = [this](TObject* x, TMouseButton b, TShiftState sh, int px, int py) {
        PaintBoxColorMouseDown(x, b, sh, px, py);
    };
    ListBoxTemplate->OnClick = [this](TObject* x) { ListBoxTemplateClick(x); };
    ListBoxTemplate->OnDblClick = [this](TObject* x) { ListBoxTemplateDblClick(x); };
    ButtonTemplate->OnClick = [this](TObject* x) { ButtonTemplateClick(x); };
    BitBtnOk->OnClick = [this](TObject* x) { BitBtnOkClick(x); };
}

TFormNew::~TFormNew() {
    // Only the form that the pointer names clears it, so destroying another instance would not
    // lose the shared one.
    if (g_form == this) g_form = nullptr;
    // The pages go one by one; no handler may run on what is already gone.
    PageControl->OnChange = nullptr;
    OnShow = nullptr;
    OnActivate = nullptr;
    OnPaint = nullptr;
    TabSheetSize->OnPaint = nullptr;
    TabSheetTemplate->OnPaint = nullptr;
    DestroyComponents();
}

// Creates the form at the first call but does not load its settings; Setup is a separate step.
TFormNew& NewImageForm() {
    if (!g_form) g_form = Application().CreateForm<TFormNew>();
    return *g_form;
}

// File names are appended to both folders as they stand, so each folder must end with its
// separator. An empty settings folder means that presets are neither read nor written.
void TFormNew::Setup(CConfigFile* store, const std::string& settings, const std::string& templates) {
    config = store;
    settingsFolder = settings;
    templateFolder = templates;
    FormCreate(this);
}

void TFormNew::FormCreate(TObject*) {
    // The controls are attached first because the unit calls further down work through them.
    SizeEdit.Attach(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
    TemplateWidth = TemplateHeight = 1;
    ComboBoxLayer->SetItemIndex(2);
    ComboBoxAlpha->SetItemIndex(0);
    BackColor = 0xFFFFFFFFu;
    ColorImage.Resize(PaintBoxColor->Width(), PaintBoxColor->Height());
    // The size and resolution used when nothing valid is stored: 2000 by 2000 pixels at 600.
    SizeEdit.widthPixels = SizeEdit.heightPixels = 2000.0;
    int32_t dpi = 600;
    int32_t unitX = 0, unitY = 0;
    if (config) {
        // A value that no dialog could have stored is passed over.
        int32_t n = 0;
        // The range is tested only after a successful read, and a value outside it leaves the
        // default. A stored 0, for example, keeps 2000.
        if (config->GetNum(kSection, "Width", n) && n >= 1 && n <= kMaxCanvasSide) SizeEdit.widthPixels = n;
        if (config->GetNum(kSection, "Height", n) && n >= 1 && n <= kMaxCanvasSide) SizeEdit.heightPixels = n;
        if (config->GetNum(kSection, "Dpi", n) && n >= kMinDpi && n <= kMaxDpi) {
            dpi = n;
            ComboBoxDpi->SetText(IntToString(n));
        }
        // The index is checked against the list as it is now, so a number stored for a longer list
        // cannot select a line that is not there.
        if (config->GetNum(kSection, "Layer", n) && n >= 0 && n < ComboBoxLayer->Items().Count())
            ComboBoxLayer->SetItemIndex(n);
        if (config->GetNum(kSection, "Alpha", n) && n >= 0 && n < ComboBoxAlpha->Items().Count())
            ComboBoxAlpha->SetItemIndex(n);
        const int shifts[3] = {16, 8, 0};
        const char* keys[3] = {"ColorR", "ColorG", "ColorB"};
        for (int i = 0; i < 3; ++i) {
            // Replaces one colour byte and leaves the rest, the top byte included. With white and
            // a stored ColorG of 128, the mask gives 0xFFFF00FF and the result is 0xFFFF80FF.
            if (config->GetNum(kSection, keys[i], n) && n >= 0 && n <= 255)
                BackColor = (BackColor & ~(0xFFu << shifts[i])) | (uint32_t(n) << shifts[i]);
        }
        if (config->GetNum(kSection, "UnitX", n) && n >= 0 && n <= 2) unitX = n;
        if (config->GetNum(kSection, "UnitY", n) && n >= 0 && n <= 2) unitY = n;
    }
    // Done last, when the pixel sizes and the resolution are settled: a side shown in cm or inches
    // depends on both.
    SizeEdit.SetWidthUnit(unitX, dpi);
    SizeEdit.SetHeightUnit(unitY, dpi);
    const std::string stylePath = settingsFolder + kStyleFileName;
    if (!settingsFolder.empty() && PathExists(stylePath)) {
        TXmlRefusal refusal;
        // A result other than 0 marks the preset file as unreadable. SaveSettings then leaves it
        // alone, so the list in memory cannot overwrite it.
        stylesUnreadable = LoadCanvasPresets(&Styles, stylePath, &refusal) != 0;
        if (refusal.kind != EXmlRefusal::kNone) {
            SetRefusedSettingsFileAside(stylePath, refusal);
            // If the refused file was moved away, its place is free and presets may be saved
            // again. If it is still there, the mark stays and the file is kept.
            stylesUnreadable = PathExists(stylePath);
        }
    }
    // Sized once from the first preview box. Both boxes are 121 by 153, so the same image serves
    // either page.
    PreviewImage.Resize(PaintBoxPreview->Width(), PaintBoxPreview->Height());
    UpdateStatusBar();
}

// Runs at every activation, also when the user comes back from the template folder, so files added
// or removed there show up. The new scan drops the selected template, which is why the OK button
// and the status bar are worked out after it.
void TFormNew::FormActivate(TObject*) {
    RefreshTemplateList();
    FocusFieldToMend();
    UpdateOkButton();
    UpdateStatusBar();
}

void TFormNew::FormPaint(TObject*) { DrawPreviews(); }

void TFormNew::PageControlChange(TObject*) {
    FocusWidthEdit();
    UpdateOkButton();
    UpdateStatusBar();
    DrawPreviews();
}

// Writes the result only on success, so callers can preset a value and keep it. A number below
// kMinDpi, as occurs halfway through typing, counts as no resolution. No upper limit is tested
// here; ReadRequest checks the full range.
bool TFormNew::GetDpi(int32_t* dpi) const {
    int32_t n = 0;
    if (!platform::ReadFieldInteger(ComboBoxDpi->Text(), &n) || n < kMinDpi) return false;
    *dpi = n;
    return true;
}

// A side in pixels does not depend on the resolution: it is read while the resolution is being
// typed too, so that the resolution's next key does not write the side's old size over it.
void TFormNew::EditWidthKeyUp(TObject*, uint16_t&, TShiftState) {
    int32_t dpi = 0;
    // GetDpi stands first so that dpi is filled in whenever it can be read. With the unit in
    // pixels the call goes ahead with 0.
    if (GetDpi(&dpi) || SizeEdit.widthUnit == kUnitPixel) SizeEdit.OnWidthEdit(dpi);
    // A typed size is no longer the paper chosen from the list, so the list shows no choice.
    ComboBoxType->SetItemIndex(-1);
    DrawPreviews();
    UpdateStatusBar();
}

void TFormNew::EditHeightKeyUp(TObject*, uint16_t&, TShiftState) {
    int32_t dpi = 0;
    // The same rule as for the width, tested with the height's own unit, as the two sides may be
    // in different units.
    if (GetDpi(&dpi) || SizeEdit.heightUnit == kUnitPixel) SizeEdit.OnHeightEdit(dpi);
    ComboBoxType->SetItemIndex(-1);
    DrawPreviews();
    UpdateStatusBar();
}

void TFormNew::ComboBoxXSelect(TObject*) {
    int32_t dpi = 0;
    if (GetDpi(&dpi)) SizeEdit.OnWidthUnitChange(dpi);
}

void TFormNew::ComboBoxYSelect(TObject*) {
    int32_t dpi = 0;
    if (GetDpi(&dpi)) SizeEdit.OnHeightUnitChange(dpi);
}

void TFormNew::ComboBoxTypeSelect(TObject*) {
    // Acts only on a choice made while the dialog is visible.
    if (!Visible()) return;
    ComboBoxX->SetItemIndex(kUnitCm);
    ComboBoxY->SetItemIndex(kUnitCm);
    const TPaperType& paper = GetPaperType(ComboBoxType->ItemIndex());
    // The table gives the measures as text. They are shown unchanged, and the same text is turned
    // into numbers for SizeEdit.
    EditWidth->SetText(paper.widthCm);
    EditHeight->SetText(paper.heightCm);
    int32_t dpi = 0;
    if (GetDpi(&dpi))
        SizeEdit.SetSize(kUnitCm, kUnitCm, std::atof(paper.widthCm), std::atof(paper.heightCm), dpi);
    DrawPreviews();
    UpdateStatusBar();
}

void TFormNew::ComboBoxDpiSelect(TObject*) { ApplyDpiText(); }

void TFormNew::ComboBoxDpiKeyUp(TObject*, uint16_t&, TShiftState) { ApplyDpiText(); }

// Nothing happens until the text is a usable resolution, so the sides do not jump while it is
// being typed. A side of 10 inches is 3000 pixels at 300 and becomes 6000 at 600, while a side
// given as 3000 pixels stays 3000.
void TFormNew::ApplyDpiText() {
    int32_t dpi = 0;
    if (!GetDpi(&dpi)) return;
    // A side in cm or inches keeps its physical size; a side in pixels, or one whose text is not a
    // number, keeps its pixels. Both edits are written again.
    double value = 0;
    // The size is read from the edit and not worked back from the old pixels, so repeated changes
    // of resolution add no rounding of their own.
    if (SizeEdit.widthUnit != kUnitPixel && platform::ReadFieldReal(EditWidth->Text(), &value))
        SizeEdit.widthPixels = SizeEdit.ToPixels(value, dpi, SizeEdit.widthUnit, true);
    if (SizeEdit.heightUnit != kUnitPixel && platform::ReadFieldReal(EditHeight->Text(), &value))
        SizeEdit.heightPixels = SizeEdit.ToPixels(value, dpi, SizeEdit.heightUnit, false);
    EditWidth->SetText(SizeEdit.FormatValue(SizeEdit.widthPixels, dpi, SizeEdit.widthUnit, true));
    EditHeight->SetText(SizeEdit.FormatValue(SizeEdit.heightPixels, dpi, SizeEdit.heightUnit, false));
    UpdateStatusBar();
    DrawPreviews();
    // The paper choice is cleared on a change of resolution too, even though a side in cm keeps
    // its measure.
    ComboBoxType->SetItemIndex(-1);
}

void TFormNew::ComboBoxAlphaChange(TObject*) { DrawPreviews(); }

// Line i of the list is preset i of Styles. Selecting and deleting use the list index directly, so
// the order must stay the same.
void TFormNew::RefreshStyleList() {
    ListBoxStyle->Items().Clear();
    for (const TMangaStyle& s : Styles.styles) ListBoxStyle->Items().Add(FormatStyleLine(s));
}

// A preset brings its own resolution, units and sizes. All of them are applied together, so the
// typed values are replaced as one set.
void TFormNew::ListBoxStyleClick(TObject*) {
    const int32_t index = ListBoxStyle->ItemIndex();
    if (index < 0 || index >= Styles.Count()) return;
    ButtonDelete->SetEnabled(true);
    const TMangaStyle s = Styles.Get(index);
    ComboBoxDpi->SetText(IntToString(s.dpi));
    SizeEdit.SetSize(s.widthUnit, s.heightUnit, s.width, s.height, s.dpi);
    ComboBoxType->SetItemIndex(-1);
    UpdateStatusBar();
    DrawPreviews();
}

void TFormNew::ListBoxStyleKeyDown(TObject*, uint16_t& key, TShiftState) {
    if (key == kVkDelete) DeleteSelectedStyle();
}

void TFormNew::ButtonDeleteClick(TObject*) { DeleteSelectedStyle(); }

// Removes the preset in memory and rebuilds the list from what is left; the file changes only when
// SaveSettings runs.
void TFormNew::DeleteSelectedStyle() {
    Styles.RemoveStyle(ListBoxStyle->ItemIndex());
    RefreshStyleList();
    // The rebuilt list has no selected line, so there is nothing to delete until the user picks
    // one.
    ButtonDelete->SetEnabled(false);
}

void TFormNew::PaintBoxColorMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // The colour dialog works with 0x00BBGGRR and BackColor with 0xAARRGGBB. An orange of
    // 0xFFFF8000 goes in as 0x000080FF, and the way back restores the order and sets the top byte
    // to 0xFF.
    uint32_t colour = SwapRedBlue(BackColor) & 0x00FFFFFFu;
    if (ChooseColorDialog(this, kChooseColorFullOpen | kChooseColorAnyColor, colour)) {
        BackColor = 0xFF000000u | (SwapRedBlue(colour) & 0x00FFFFFFu);
        // Picking a colour also switches the background to the coloured entry, the one that
        // ReadRequest looks for. A cancelled dialog changes neither.
        ComboBoxAlpha->SetItemIndex(1);
    }
    DrawPreviews();
}

// Scans the folder anew and lists the files relative to it: with the folder "T/", the file
// "T/sub/a.svk" appears as "sub/a.svk". GetTemplatePath puts the folder back in front.
void TFormNew::RefreshTemplateList() {
    CWaitCursorScope wait;
    CFileEnum files;
    files.AddExtension(".svk");
    files.Scan(templateFolder, true);
    ListBoxTemplate->Items().Clear();
    // Files of subfolders keep their place under the folder, so that they can be opened.
    for (const std::string& path : files.files)
        ListBoxTemplate->Items().Add(path.compare(0, templateFolder.size(), templateFolder) == 0
                                         ? path.substr(templateFolder.size())
                                         : path);
    // The lines may have moved or gone, so no template counts as chosen after a scan.
    ListBoxTemplate->SetItemIndex(-1);
}

bool TFormNew::IsTemplateSelected() const {
    return ListBoxTemplate->Items().Count() > 0 && ListBoxTemplate->ItemIndex() >= 0;
}

std::string TFormNew::GetTemplatePath() const {
    const int index = ListBoxTemplate->ItemIndex();
    if (index < 0 || index >= ListBoxTemplate->Items().Count()) return std::string();
    const std::string path = templateFolder + ListBoxTemplate->Items().Strings(index);
    // The file may have been removed since the scan; an empty path then tells the caller that
    // there is nothing to load.
    return PathExists(path) ? path : std::string();
}

// Loads the template's thumbnail for the preview and, in the same call, the width and height that
// the status bar shows.
void TFormNew::ListBoxTemplateClick(TObject*) {
    if (!IsTemplateSelected()) return;
    const std::string path = GetTemplatePath();
    if (path.empty()) return;
    const std::string ext = LowerExtension(path);
    CImage32 thumbnail;
    thumbnail.Resize(1, 1);
    // A thumbnail that cannot be read shows no picture rather than an undefined one, and its reason
    // goes with it.
    CPictureFailureScope failure;
    if (ext != ".svk" || !LoadSvkThumbnail(&thumbnail, path, &TemplateWidth, &TemplateHeight)) {
        TemplateImage.Free();
    } else {
        NRECT fit;
        // The thumbnail is fitted into the preview's size with its proportions kept.
        FitSizeKeepAspect(PreviewImage.width, PreviewImage.height, thumbnail.width, thumbnail.height, &fit);
        // A very long and thin picture can come out with a side of 0. One of 1000 by 2 shrunk to a
        // width of 121 would be about 0.24 high, so each side is held at 1 or more.
        if (TemplateImage.Resize(std::max(1, fit.width), std::max(1, fit.height)))
            TemplateImage.ResampleFrom(thumbnail, 1, nullptr);
    }
    DrawPreviews();
    UpdateOkButton();
    UpdateStatusBar();
}

void TFormNew::ListBoxTemplateDblClick(TObject*) {
    // Closes the dialog directly without BitBtnOkClick, whose only demand on this page is the
    // selection tested here.
    if (IsTemplateSelected()) SetModalResult(mrOk);
}

void TFormNew::ButtonTemplateClick(TObject*) {
    OpenFolderWithDesktop(this, templateFolder);
}

// Draws only for the page in front. Both pages share PreviewImage, so it holds whichever preview
// was drawn last and is filled again each time.
void TFormNew::DrawPreviews() {
    if (PageControl->ActivePageIndex() == 0) {
        const bool coloured = ComboBoxAlpha->ItemIndex() != 0;
        DrawColorSwatch(&ColorImage, coloured, BackColor);
        DrawOnSheet(TabSheetSize, ColorImage, PaintBoxColor);
        int32_t dpi = 0;
        // The preview is also drawn while no resolution can be read, with 0 passed in its place.
        if (!GetDpi(&dpi)) dpi = 0;
        DrawSizePreview(&PreviewImage, SizeEdit.widthPixels, SizeEdit.heightPixels, dpi, coloured, BackColor);
        DrawOnSheet(TabSheetSize, PreviewImage, PaintBoxPreview);
    } else {
        // TemplateImage may still hold the picture of an earlier choice, so it is passed only
        // while a template is selected.
        DrawTemplatePreview(&PreviewImage, IsTemplateSelected() ? &TemplateImage : nullptr);
        DrawOnSheet(TabSheetTemplate, PreviewImage, PaintBoxPreview2);
    }
}

// On the size page this shows the size in pixels whatever the units are, and on the template page
// the size of the chosen template. With no template chosen, a hint appears for language 0 and the
// bar is empty for the others.
void TFormNew::UpdateStatusBar() {
    std::string text;
    if (PageControl->ActivePageIndex() == 0) {
        text = RoundedText(SizeEdit.widthPixels) + " * " + RoundedText(SizeEdit.heightPixels) + " pixel";
    } else if (IsTemplateSelected()) {
        text = IntToString(TemplateWidth) + " * " + IntToString(TemplateHeight) + " pixel";
    } else if (GetRuntimeInfo().language == 0) {
        text = Sjis(kFormNewTemplateHint);
    }
    StatusBar->SetSimpleText(text);
}

// On the size page OK stays enabled even for bad entries: BitBtnOkClick then says what is wrong
// with them. On the template page a selection is needed first.
void TFormNew::UpdateOkButton() {
    BitBtnOk->SetEnabled(PageControl->ActivePageIndex() == 0 || IsTemplateSelected());
}

void TFormNew::FocusWidthEdit() {
    // Focus is set only while the dialog is visible and the width's page is in front. Selecting
    // the text lets the next key replace it.
    if (PageControl->ActivePageIndex() != 0 || !Visible()) return;
    EditWidth->SetFocus();
    EditWidth->SelectAll();
}

// Goes to the refused field, or to the width when none is marked, as on the first activation after
// the dialog is shown.
void TFormNew::FocusFieldToMend() {
    if (PageControl->ActivePageIndex() != 0 || !Visible()) return;
    if (fieldToMend == ComboBoxDpi) {
        ComboBoxDpi->SetFocus();
        ComboBoxDpi->SelectAll();
        return;
    }
    TEdit* edit = fieldToMend == EditHeight ? EditHeight : EditWidth;
    edit->SetFocus();
    edit->SelectAll();
}

// Tests in a fixed order: texts that are not numbers, then the resolution, then the sides, and the
// first failure decides the result and the field. The output is written only when every test
// passes. The sides are tested in pixels, so the limits are the same in every unit.
ENewImageCheck TFormNew::ReadRequest(TNewImageRequest* out, TControl** refused) const {
    TControl* field = nullptr;
    ENewImageCheck check = ENewImageCheck::kOk;
    const std::string dpiText = ComboBoxDpi->Text();
    // Wider than any resolution, so that a number too large for one is refused as out of range.
    int64_t dpi = 0;
    switch (UnreadableField(EditWidth->Text(), EditHeight->Text(), &dpiText)) {
        case ENumberField::kWidth:
            field = EditWidth;
            break;
        case ENumberField::kHeight:
            field = EditHeight;
            break;
        case ENumberField::kResolution:
            field = ComboBoxDpi;
            break;
        case ENumberField::kNone:
            break;
    }
    if (field) {
        check = ENewImageCheck::kNotANumber;
    } else if (!platform::ReadFieldInteger(dpiText, &dpi) || !IsDocumentResolution(dpi)) {
        check = ENewImageCheck::kBadResolution;
        field = ComboBoxDpi;
    } else if (!IsCanvasSide(SizeEdit.widthPixels) || !IsCanvasSide(SizeEdit.heightPixels)) {
        check = ENewImageCheck::kBadSize;
        // When both sides are out of range the width is named first; the height is named only if
        // the width is fine.
        field = IsCanvasSide(SizeEdit.widthPixels) ? EditHeight : EditWidth;
    }
    // Set on success too, to null, so the caller never reads a field left from before.
    if (refused) *refused = field;
    if (check != ENewImageCheck::kOk) return check;
    double width = 0, height = 0;
    // The results need no test, because UnreadableField has already accepted both texts.
    platform::ReadFieldReal(EditWidth->Text(), &width);
    platform::ReadFieldReal(EditHeight->Text(), &height);
    // Rounded half away from zero, so 4960.5 becomes 4961. The range was tested above, so the
    // value fits the integer.
    out->width = int32_t(RoundHalfAway(SizeEdit.widthPixels));
    out->height = int32_t(RoundHalfAway(SizeEdit.heightPixels));
    out->dpi = int32_t(dpi);
    const int32_t kind = ComboBoxLayer->ItemIndex();
    // Entries 1 to 3 are passed on; any other index, including -1 for no selection, becomes 0.
    out->layerKind = kind >= 1 && kind <= 3 ? kind : 0;
    out->coloured = ComboBoxAlpha->ItemIndex() == 1;
    out->colour = BackColor;
    out->paperType = ComboBoxType->ItemIndex();
    // The preset keeps the sides as typed, in their own units, while width and height above are in
    // pixels. Choosing it later therefore brings back the same numbers in the fields.
    out->style = TMangaStyle{width, height, ComboBoxX->ItemIndex(), ComboBoxY->ItemIndex(), out->dpi};
    return ENewImageCheck::kOk;
}

// The button closes the dialog by itself, so returning early accepts the entries and setting
// mrNone keeps the dialog open. The request read here serves only as the check and is dropped.
void TFormNew::BitBtnOkClick(TObject*) {
    if (PageControl->ActivePageIndex() != 0) {
        if (!IsTemplateSelected()) SetModalResult(mrNone);
        return;
    }
    TNewImageRequest request;
    TControl* refused = nullptr;
    const ENewImageCheck check = ReadRequest(&request, &refused);
    if (check == ENewImageCheck::kOk) return;
    const TLanguageText& text = check == ENewImageCheck::kNotANumber      ? kNumberRefused
                                : check == ENewImageCheck::kBadResolution ? kResolutionRefused
                                                                          : kCanvasSizeRefused;
    SetModalResult(mrNone);
    // Focused as the message goes and the dialog is active again, and here too, where the message
    // box did not take the activation.
    fieldToMend = refused;
    ShowMessageBox(this, InLanguage(text), kMessageIconWarning, kMessageButtonsOk);
    FocusFieldToMend();
}

// The result speaks only for the preset file, and is true when that file is left alone on purpose.
// The units are saved apart from the sizes, which are always stored in pixels.
bool TFormNew::SaveSettings() {
    if (config) {
        config->SetNum(kSection, "UnitX", SizeEdit.widthUnit);
        config->SetNum(kSection, "UnitY", SizeEdit.heightUnit);
        // Rounded as the document was made, so the next opening shows the same size.
        config->SetNum(kSection, "Width", TruncToInt32(RoundHalfAway(SizeEdit.widthPixels)));
        config->SetNum(kSection, "Height", TruncToInt32(RoundHalfAway(SizeEdit.heightPixels)));
        int32_t dpi = 0;
        // A text that is not a number leaves the stored resolution as it was. The range is checked
        // when the value is read back in FormCreate.
        if (platform::ReadFieldInteger(ComboBoxDpi->Text(), &dpi)) config->SetNum(kSection, "Dpi", dpi);
        config->SetNum(kSection, "Layer", ComboBoxLayer->ItemIndex());
        config->SetNum(kSection, "Alpha", ComboBoxAlpha->ItemIndex());
        // The colour is stored as three numbers from 0 to 255, which FormCreate puts together
        // again. The top byte is not stored.
        config->SetNum(kSection, "ColorR", int32_t((BackColor >> 16) & 0xFF));
        config->SetNum(kSection, "ColorG", int32_t((BackColor >> 8) & 0xFF));
        config->SetNum(kSection, "ColorB", int32_t(BackColor & 0xFF));
    }
    // A file that could not be read is kept for the user to mend, not replaced by this list.
    if (stylesUnreadable || settingsFolder.empty()) return true;
    return SaveCanvasPresets(Styles, settingsFolder + kStyleFileName) == 0;
}

}  // namespace tavu
