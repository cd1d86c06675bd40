/*
 * Runs the dialog on WorkBrush, a copy that SetBrush fills and the control handlers then edit. A
 * handler usually changes WorkBrush, calls RenderPreview to draw the sample into PreviewImage, and
 * calls PaintViews to put that image, the curve and the sliders on screen. GetBrush reads most
 * settings back from the controls, but the curve exponent and the script options from WorkBrush.
 * FormCreate has to run before SetBrush, which sets the slider thumbs that FormCreate adds. A
 * newly chosen script or picture is held as a full path until ApplyStyle copies it into its
 * folder.
 */
#include "panels/brushes/form_brush_design.h"

#include <cmath>

#include "brush/brush_design.h"
#include "brush/brush_preview.h"
#include "brush/brush_script.h"
#include "image/line_aa.h"
#include "image/time_ms.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_design_texts.h"
#include "panels/brushes/panel_text.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_canvas.h"
#include "platform/services_file_dialog.h"
#include "support/file_services.h"
#include "support/number_text.h"
#include "support/path_text.h"
#include "support/text_render.h"
#include "widgets/message_box.h"
#include "widgets/place_control.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Points to the dialog constructed last and is null again once that one is destroyed.
TFormBrushDesign* FormBrushDesign = nullptr;

namespace {

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5) alone would
// give -2.
double RoundHalfAwayValue(double v) { return v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5); }

// The position in this list is the style index. Entries 7 and 8, script and bitmap, are tested by
// number in the methods below, and the English list has to keep the same order.
const char8_t* const kStyles[] = {u8"ペン", u8"消しゴム", u8"水彩", u8"エアブラシ", u8"ふちペン",
                                  u8"丸筆", u8"ぼかし", u8"プログラム", u8"ビットマップ"};

}  // namespace

// Creates and places the controls first and attaches the handlers last. The control pointers have
// no initial values, so a handler attached earlier could run on a pointer that is not set yet.
TFormBrushDesign::TFormBrushDesign() : TForm("TFormBrushDesign", TFormStyle::Normal, TBorderStyle::Dialog) {
    FormBrushDesign = this;
    SetCaption(Sjis(u8"ブラシのデザイン"));
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetFont(Sjis(u8"ＭＳ Ｐゴシック"), 12);
    SetClientSize(408, 372);
    auto label = [&](TWinControl* parent, const char* name, const char8_t* caption, int x, int y) {
        TLabel* l = Place(new TLabel(parent, name), x, y, 54, 13);
        l->SetCaption(Sjis(caption));
        return l;
    };
    LabelName = label(this, "LabelName", u8"名前", 8, 16);
    // The fields start clear of the longest label of either language.
    EditName = Place(new TEdit(this, "EditName"), 72, 13, 225, 20);
    LabelStyle = label(this, "LabelStyle", u8"スタイル", 8, 44);
    ComboBoxType = Place(new TComboBox(this, "ComboBoxType"), 72, 39, 133, 20);
    for (const char8_t* s : kStyles) ComboBoxType->Items().Add(Sjis(s));
    LabelSize = label(this, "LabelSize", u8"サイズ", 8, 72);
    // The listed sizes are only suggestions: this combo style also lets the user type a size,
    // which SizeText reads.
    ComboBoxWidth = Place(new TComboBox(this, "ComboBoxWidth", TComboBoxStyle::DropDown), 72, 68, 57, 20);
    for (const char* s : {"3", "5", "10", "20", "35", "50", "75", "100", "200", "300", "400", "500"})
        ComboBoxWidth->Items().Add(s);
    UpDownSize = Place(new TUpDown(this, "UpDownSize"), 131, 68, 17, 20);
    // The position is not a brush size. It starts in the middle, at 5000 of 0 to 10000, to leave
    // room for clicks both ways, and the click handler uses the direction alone.
    UpDownSize->SetMin(0);
    UpDownSize->SetMax(10000);
    UpDownSize->SetPosition(5000);
    LabelPixle = label(this, "LabelPixle", u8"pixel", 154, 72);
    LabelMin = label(this, "LabelMin", u8"最小幅", 8, 98);
    PaintBoxMin = Place(new TPaintBox(this, "PaintBoxMin"), 72, 96, 100, 17);
    LabelMinValue = label(this, "LabelMinValue", u8"---%", 176, 100);
    LabelAlpha = label(this, "LabelAlpha", u8"不透明度", 8, 124);
    PaintBoxAlpha = Place(new TPaintBox(this, "PaintBoxAlpha"), 72, 120, 100, 17);
    LabelAlphaValue = label(this, "LabelAlphaValue", u8"---%", 176, 124);
    LabelPressure = label(this, "LabelPressure", u8"筆圧調整", 212, 44);
    PaintBoxPress = Place(new TPaintBox(this, "PaintBoxPress"), 216, 64, 80, 80);
    // The hidden box only marks a rectangle. PaintViews draws the curve on the form at its
    // position, and the form's own mouse events are mapped into it.
    PaintBoxPress->SetVisible(false);
    CheckBoxPressSize = Place(new TCheckBox(this, "CheckBoxPressSize"), 304, 71, 100, 17);
    CheckBoxPressSize->SetCaption(Sjis(u8"筆圧サイズ"));
    CheckBoxPressTrans = Place(new TCheckBox(this, "CheckBoxPressTrans"), 304, 91, 100, 17);
    CheckBoxPressTrans->SetCaption(Sjis(u8"筆圧透明度"));
    CheckBoxSoft = Place(new TCheckBox(this, "CheckBoxSoft"), 304, 124, 100, 17);
    CheckBoxSoft->SetCaption(Sjis(u8"ソフトエッジ"));
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 312, 11, 89, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 312, 39, 89, 25);
    PaintBoxPrev = Place(new TPaintBox(this, "PaintBoxPrev"), 8, 152, 390, 160);
    // Hidden for the same reason: it gives the preview its size and place, and the picture is
    // drawn straight onto the form.
    PaintBoxPrev->SetVisible(false);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    Panel = new TPanel(this, "Panel");
    Panel->SetAlign(TAlign::Bottom);
    Panel->SetHeight(37);
    Button = Place(new TButton(Panel, "Button"), 8, 6, 89, 25);
    LabelFile = Place(new TLabel(Panel, "LabelFile"), 107, 12, 290, 13);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnPaint = [this](TObject*) { PaintViews(); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    // Turns form coordinates into curve box coordinates: with the box at 216, 64, a click at 256,
    // 104 becomes 40, 40. The result can be negative or beyond the box, so the curve handlers
    // check it.
    auto inBox = [this](int x, int y, int* bx, int* by) {
        *bx = x - PaintBoxPress->Left();
        *by = y - PaintBoxPress->Top();
    };
    OnMouseDown = [this, inBox](TObject*, TMouseButton b, TShiftState, int x, int y) {
        int bx, by;
        inBox(x, y, &bx, &by);
        CurveMouseDown(b == mbLeft, bx, by);
    };
    OnMouseMove = [this, inBox](TObject*, TShiftState shift, int x, int y) {
        int bx, by;
        inBox(x, y, &bx, &by);
        CurveMouseMove(bx, by, (shift & ssLeft) != 0);
    };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { CurveMouseUp(); };
    ComboBoxType->OnSelect = [this](TObject* s) { ComboBoxTypeSelect(s); };
    ComboBoxWidth->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { ComboBoxWidthKeyUp(s, k, sh); };
    ComboBoxWidth->OnSelect = [this](TObject* s) { ComboBoxWidthSelect(s); };
    // Passes on the direction only; StepBrushSize decides how far a click goes.
    UpDownSize->OnClick = [this](TObject*, TUDBtnType b) { UpDownSizeClick(b == btNext ? 1 : -1); };
    CheckBoxPressSize->OnClick = [this](TObject* s) { CheckBoxPressSizeClick(s); };
    CheckBoxPressTrans->OnClick = [this](TObject* s) { CheckBoxPressTransClick(s); };
    CheckBoxSoft->OnClick = [this](TObject* s) { CheckBoxSoftClick(s); };
    PaintBoxMin->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxMinMouseDown(s, b, sh, x, y);
    };
    PaintBoxMin->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMinMouseMove(s, sh, x, y); };
    PaintBoxMin->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxMinMouseUp(s, b, sh, x, y);
    };
    PaintBoxAlpha->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxAlphaMouseDown(s, b, sh, x, y);
    };
    PaintBoxAlpha->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        PaintBoxAlphaMouseMove(s, sh, x, y);
    };
    PaintBoxAlpha->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxAlphaMouseUp(s, b, sh, x, y);
    };
    // PaintViews draws all the views together, so the slider boxes share it with the form's own
    // paint event.
    PaintBoxMin->OnPaint = [this](TObject*) { PaintViews(); };
    PaintBoxAlpha->OnPaint = [this](TObject*) { PaintViews(); };
    EditName->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditNameKeyUp(s, k, sh); };
    Button->OnClick = [this](TObject* s) { ButtonClick(s); };
}

// Selects the whole name, so that typing replaces it at once.
void TFormBrushDesign::FormActivate(TObject*) {
    EditName->SetFocus();
    EditName->SelectAll();
}

// ApplyStyle has to come first, because HasSoftEdge is asked of the brush in its new style.
void TFormBrushDesign::ComboBoxTypeSelect(TObject*) {
    ApplyStyle(&WorkBrush);
    CheckBoxSoft->SetEnabled(WorkBrush.HasSoftEdge());
    RenderPreview();
    PaintViews();
}

void TFormBrushDesign::ComboBoxWidthKeyUp(TObject*, uint16_t&, TShiftState) { ApplySizeText(); }

void TFormBrushDesign::ComboBoxWidthSelect(TObject*) { ApplySizeText(); }

// Shared by the three check boxes. The member pointer names the flag of WorkBrush to set, for
// example &CBrushInfo::pressWidth.
void TFormBrushDesign::CheckBoxClick(bool checked, bool CBrushInfo::*field) {
    WorkBrush.*field = checked;
    RenderPreview();
    PaintViews();
}

void TFormBrushDesign::CheckBoxPressSizeClick(TObject*) {
    CheckBoxClick(CheckBoxPressSize->Checked(), &CBrushInfo::pressWidth);
}

void TFormBrushDesign::CheckBoxPressTransClick(TObject*) {
    CheckBoxClick(CheckBoxPressTrans->Checked(), &CBrushInfo::pressTrans);
}

void TFormBrushDesign::CheckBoxSoftClick(TObject*) { CheckBoxClick(CheckBoxSoft->Checked(), &CBrushInfo::softEdge); }

// Pressing and dragging move the thumb and its percentage only. WorkBrush and the sample stay as
// they are until SliderMouseUp.
void TFormBrushDesign::SliderMouseDown(CMultiTrackBar* slider, int x, int y) {
    slider->MouseDown(x, y);
    PaintViews();
}

void TFormBrushDesign::SliderMouseMove(CMultiTrackBar* slider, int x, int y) {
    slider->MouseMove(x, y);
    // Moves without a drag arrive here too and need no repaint.
    if (slider->dragging) PaintViews();
}

// Ends the drag, then stores the thumb's percentage as a fraction in the given field: 35 becomes
// 0.35. The sample is rendered here, once for the whole drag.
void TFormBrushDesign::SliderMouseUp(CMultiTrackBar* slider, double CBrushInfo::*field) {
    slider->MouseUp();
    WorkBrush.*field = slider->GetValue(0) * 0.01;
    RenderPreview();
    PaintViews();
}

void TFormBrushDesign::PaintBoxMinMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    SliderMouseDown(&SliderMin, x, y);
}

void TFormBrushDesign::PaintBoxMinMouseMove(TObject*, TShiftState, int x, int y) { SliderMouseMove(&SliderMin, x, y); }

void TFormBrushDesign::PaintBoxMinMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(&SliderMin, &CBrushInfo::minR);
}

void TFormBrushDesign::PaintBoxAlphaMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    SliderMouseDown(&SliderAlpha, x, y);
}

void TFormBrushDesign::PaintBoxAlphaMouseMove(TObject*, TShiftState, int x, int y) {
    SliderMouseMove(&SliderAlpha, x, y);
}

void TFormBrushDesign::PaintBoxAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(&SliderAlpha, &CBrushInfo::alpha);
}

// OK is available only while the name has text; SetBrush applies the same rule when it loads a
// brush.
void TFormBrushDesign::EditNameKeyUp(TObject*, uint16_t&, TShiftState) { BitBtnOk->SetEnabled(!EditName->Text().empty()); }

// One button serves two styles: index 7 asks for a script and index 8 for a picture.
// UpdateFileButton disables it for the other styles.
void TFormBrushDesign::ButtonClick(TObject*) {
    if (StyleIndex() == 7) InstallScript();
    if (StyleIndex() == 8) LoadBitmap();
}

// The pointer is cleared only if it still refers to this dialog, so destroying an older dialog
// does not lose a newer one.
TFormBrushDesign::~TFormBrushDesign() {
    if (FormBrushDesign == this) FormBrushDesign = nullptr;
    // Called in the destructor body, while WorkBrush, the sliders and the images still exist; C++
    // destroys the members only afterwards.
    DestroyComponents();
}

// Sizes the two images after their hidden boxes, laid out as 80 by 80 and 390 by 160. Both sliders
// work in percent, 0 to 100, and get a single thumb, which the rest of the code addresses as index
// 0.
void TFormBrushDesign::FormCreate(TObject*) {
    CurveDragging = false;
    ComboBoxType->SetItemIndex(0);
    CurveImage.Resize(PaintBoxPress->Width(), PaintBoxPress->Height());
    PreviewImage.Resize(PaintBoxPrev->Width(), PaintBoxPrev->Height());
    for (auto [slider, box] : {std::pair{&SliderMin, PaintBoxMin}, std::pair{&SliderAlpha, PaintBoxAlpha}}) {
        slider->SetBounds(0, 0, box->Width(), box->Height());
        slider->SetRange(0, 100);
        slider->AddThumb(100);
    }
}

// With nothing selected the list gives a negative index, which counts as style 0, the first entry
// of kStyles.
int32_t TFormBrushDesign::StyleIndex() const { return std::max(0, ComboBoxType->ItemIndex()); }

// Returns false when the text does not read as a number; callers then keep the size they already
// have.
bool TFormBrushDesign::SizeText(double* size) const { return platform::ReadFieldReal(ComboBoxWidth->Text(), size); }

// Loads a brush into WorkBrush and the controls. The source is not changed: a missing file is
// cleared in WorkBrush only. The first preview is left to FormShow.
void TFormBrushDesign::SetBrush(const CBrushInfo& source) {
    WorkBrush = source;
    CheckBoxPressSize->SetChecked(source.pressWidth);
    CheckBoxPressTrans->SetChecked(source.pressTrans);
    CheckBoxSoft->SetChecked(source.softEdge);
    CheckBoxSoft->SetEnabled(source.HasSoftEdge());
    LabelFile->SetCaption(InLanguage(kBrushDesignNoFile));
    // An empty name keeps the "no file" caption. A bare name is looked up in the given folder,
    // while one with a separator is taken as a full path. If the file is missing, the caption
    // still shows its name, so it has to be built before the name is cleared.
    auto checkFile = [&](std::string& stored, const std::string& folder) {
        if (stored.empty()) return;
        LabelFile->SetCaption(GetPathFileName(stored));
        const std::string path = stored.find(kPathSeparator) != std::string::npos ? stored : folder + stored;
        if (!PathExists(path)) {
            LabelFile->SetCaption(InLanguage(kBrushDesignFileMissing) + stored + "]");
            stored.clear();
        }
    };
    // Only the file that the brush type uses is checked, since both kinds share one label.
    if (source.type == CBrushInfo::kProgram) checkFile(WorkBrush.programFile, scriptFolder);
    if (source.type == CBrushInfo::kBitmap) checkFile(WorkBrush.bitmapFile, bitmapFolder);
    ComboBoxType->SetItemIndex(BrushStyleIndexOfType(source.type));
    EditName->SetText(source.name);
    // The lower limit is set before the value, so that the thumb is placed against this brush's
    // minimum and not that of the brush shown before. MinMinR is a fraction, hence the factor of
    // 100.
    SliderMin.SetLowerLimit(source.MinMinR() * 100);
    // The slider is given whole percents: a minR of 0.125 is 12.5 and goes in as 13.
    SliderMin.SetValueUnordered(0, RoundHalfAwayValue(source.minR * 100));
    SliderAlpha.SetValueUnordered(0, RoundHalfAwayValue(source.alpha * 100));
    ComboBoxWidth->SetText(RealToShortString(source.size, 1));
    // OK follows the brush now shown, not how an earlier use of the dialog left it.
    BitBtnOk->SetEnabled(!source.name.empty());
    // Reads the style list, so it has to follow SetItemIndex.
    UpdateFileButton();
}

// Gives the brush the style chosen in the list. The brush is WorkBrush when the style changes, and
// the caller's brush when GetBrush runs.
void TFormBrushDesign::ApplyStyle(CBrushInfo* brush) {
    const int32_t index = StyleIndex();
    ApplyBrushStyleIndex(brush, index);
    auto install = [&](const std::string& chosen, const std::string& folder, std::string* stored) {
        // A separator marks a file picked in this dialog. For example, "C:\tones\dots.png" is
        // copied to the folder under "dots.png", and that bare name is stored. A name without a
        // separator is not copied.
        if (chosen.find(kPathSeparator) == std::string::npos) return;
        const std::string name = GetPathFileName(chosen);
        if (!CopyFileChecked(chosen, folder + name))
            ShowMessageBox(this, InLanguage(kBrushDesignCopyFailed) + "\n\n" + name, kMessageIconWarning,
                           kMessageButtonsOk);
        *stored = name;
    };
    if (index == 7) install(WorkBrush.programFile, scriptFolder, &brush->programFile);
    if (index == 8) install(WorkBrush.bitmapFile, bitmapFolder, &brush->bitmapFile);
    if (brush != &WorkBrush) {
        if (index == 7) WorkBrush.programFile = brush->programFile;
        if (index == 8) WorkBrush.bitmapFile = brush->bitmapFile;
    }
    // The smallest allowed minimum width is asked of the brush after its style was applied, so the
    // slider's limit follows the style.
    SliderMin.SetLowerLimit(brush->MinMinR() * 100);
    UpdateFileButton();
}

// The button and the file label are enabled for styles 7 and 8 only. The same index picks the
// caption, which is blank for the rest.
void TFormBrushDesign::UpdateFileButton() {
    const int32_t index = StyleIndex();
    const bool file = index == 7 || index == 8;
    Button->SetEnabled(file);
    LabelFile->SetEnabled(file);
    Button->SetCaption(index == 7 ? "Install Script" : index == 8 ? "Load Bitmap" : "");
}

// Stores the dialog's settings in d. ApplyStyle has to run first: the resulting type decides
// whether the script name is kept, and MinSize for the clamp is asked of the brush in its new
// style.
void TFormBrushDesign::GetBrush(CBrushInfo* d) {
    ApplyStyle(d);
    if (d->type != CBrushInfo::kProgram) d->programFile.clear();
    d->pressWidth = CheckBoxPressSize->Checked();
    d->pressTrans = CheckBoxPressTrans->Checked();
    // The box is disabled for styles without a soft edge; d then keeps the flag it had.
    if (CheckBoxSoft->Enabled()) d->softEdge = CheckBoxSoft->Checked();
    d->name = EditName->Text();
    d->minR = SliderMin.GetValue(0) * 0.01;
    d->alpha = SliderAlpha.GetValue(0) * 0.01;
    // These come from WorkBrush because no check box, text field or slider holds them: the curve
    // drag sets the exponent, and the script evaluation works on WorkBrush.
    d->control = WorkBrush.control;
    d->options = WorkBrush.options;
    // If the size text is not a number, d keeps its own size and R.
    double s;
    // A typed size is kept within the range the drawing engine works in.
    if (SizeText(&s)) d->R = d->size = ClampBrushSize(s, d->MinSize());
}

// Keeps size and R equal and within range. The text in the box is not corrected, because this runs
// on every key released and would disturb the typing; GetBrush clamps the number again.
void TFormBrushDesign::ApplySizeText() {
    double s;
    if (SizeText(&s)) WorkBrush.size = WorkBrush.R = ClampBrushSize(s, WorkBrush.MinSize());
    RenderPreview();
    PaintViews();
}

// Here d is 1 or -1. The step starts from the number in the box, and the result goes to both
// WorkBrush and the box. Unreadable text changes nothing.
void TFormBrushDesign::UpDownSizeClick(int32_t d) {
    double s;
    if (SizeText(&s)) {
        s = StepBrushSize(s, d, WorkBrush.MinSize());
        WorkBrush.size = WorkBrush.R = s;
        ComboBoxWidth->SetText(RealToShortString(s, 1));
    }
    RenderPreview();
    PaintViews();
}

void TFormBrushDesign::FormShow(TObject*) {
    // Centres the arrows again, so that each showing starts with room in both directions.
    UpDownSize->SetPosition(5000);
    // The seed stays the same until the next showing, so every redraw in between passes the same
    // one to DrawBrushPreview.
    PreviewSeed = GetTimeMs();
    const int32_t cursor = BeginWaitCursor();
    RenderPreview();
    PaintViews();
    RestoreCursor(cursor);
}

// Draws the sample into PreviewImage without showing it, so callers follow with PaintViews. The
// image still holds the last sample and is filled first; the frame goes on top at the end.
void TFormBrushDesign::RenderPreview() {
    const int32_t cursor = BeginWaitCursor();
    PreviewImage.Fill(0xFFFFFFFF);
    DrawBrushPreview(&WorkBrush, &PreviewImage, int32_t(PreviewSeed), false);
    PreviewImage.DrawRectOutline(0, 0, PreviewImage.width, PreviewImage.height, 0xFF000000, 128);
    RestoreCursor(cursor);
}

// Rebuilds the curve and the sliders but copies PreviewImage as it stands. It never renders the
// sample, so the drag handlers can call it on each mouse move.
void TFormBrushDesign::PaintViews() {
    const int32_t w = CurveImage.width, h = CurveImage.height;
    CurveImage.Fill(0xFFFFFFFF);
    CurveImage.DrawRectOutline(0, 0, w, h, 0xFF000000, 128);
    CurveImage.DrawLine(w / 2, 0, w / 2, h, 0xFF0000FF, 64);
    CurveImage.DrawLine(0, h / 2, w, h / 2, 0xFF0000FF, 64);
    // The curve is drawn in segments 4 pixels wide, each starting at the height where the last one
    // ended. Image rows count downwards, so the value is subtracted from w: with w = 80, a value
    // of 0.25 lands on row 60. The width also scales the height, which fits because the box is
    // square. Starting at w puts the first point in the bottom left corner.
    double previous = w;
    for (int32_t i = 0; i <= w; i += 4) {
        const double x = i + 4, y = w - w * WorkBrush.PressureCurve(x / w);
        DrawLineAA32(&CurveImage, int32_t(i + 0.5), int32_t(previous + 0.5), int32_t(x + 0.5), int32_t(y + 0.5),
                     0xFF000000, 255);
        previous = y;
    }
    CTextRender render;
    NRECT bounds;
    // Drawn into the image's memory DC, so that the number reaches the window in the same copy as
    // the curve.
    render.DrawText(CurveImage.MemoryDC(), RealToShortString(WorkBrush.control, 2), 3, 3, bounds, true);
    CurveImage.DrawToWindowAt(this, PaintBoxPress->Left(), PaintBoxPress->Top());
    for (auto [slider, box] : {std::pair{&SliderMin, PaintBoxMin}, std::pair{&SliderAlpha, PaintBoxAlpha}}) {
        slider->Render();
        // Without a canvas the slider is still rendered into its own view, but not shown.
        if (TCanvas* c = box->Canvas()) slider->view.BltToDC(c->Handle(), 0, 0);
    }
    PreviewImage.DrawToWindowAt(this, PaintBoxPrev->Left(), PaintBoxPrev->Top());
    LabelMinValue->SetCaption(std::to_string(int32_t(SliderMin.GetValue(0))) + "%");
    LabelAlphaValue->SetCaption(std::to_string(int32_t(SliderAlpha.GetValue(0))) + "%");
}

// Presses outside the box are ignored, since the form sends all of its presses here. Any button
// but the left sets the exponent back to 1.0.
void TFormBrushDesign::CurveMouseDown(bool left, int32_t x, int32_t y) {
    CurveDragging = false;
    if (x < 0 || y < 0 || x >= CurveImage.width || y >= CurveImage.height) return;
    if (!left) {
        WorkBrush.control = 1.0;
        PaintViews();
        return;
    }
    // Set before the call, because CurveMouseMove ignores moves outside a drag. The call makes a
    // plain click set the exponent too.
    CurveDragging = true;
    CurveMouseMove(x, y, true);
}

// Only x sets the exponent, so a drag may stray above or below the box. Outside 0 to width - 1 the
// last value stays. The sample is not rendered until the button is released.
void TFormBrushDesign::CurveMouseMove(int32_t x, int32_t, bool leftHeld) {
    if (x < 0 || x >= CurveImage.width || !CurveDragging || !leftHeld) return;
    WorkBrush.control = PressureControlAt(x, CurveImage.width);
    PaintViews();
}

// Renders the sample once at the end of a drag. Releases elsewhere on the form come here as well
// and find no drag to finish.
void TFormBrushDesign::CurveMouseUp() {
    if (CurveDragging) {
        RenderPreview();
        PaintViews();
    }
    CurveDragging = false;
}

// Keeps the full path, whose separator later tells ApplyStyle to copy the file. The path has to be
// stored before the parameters are evaluated, since EvaluateScriptParams receives only the brush.
// The file name without its extension becomes the brush name.
void TFormBrushDesign::ChooseScript(const std::string& path) {
    const std::string name = GetPathFileName(path);
    LabelFile->SetCaption(name);
    WorkBrush.programFile = path;
    // The script's own options and base-point flag, with their first values.
    EvaluateScriptParams(&WorkBrush, true);
    EditName->SetText(ReplacePathExtension(name, ""));
    RenderPreview();
    PaintViews();
}

void TFormBrushDesign::ChooseBitmap(const std::string& path) {
    const std::string name = GetPathFileName(path);
    LabelFile->SetCaption(name);
    // The brush window, if there is one, loads the picture before the sample is rendered.
    if (FormBrush) FormBrush->LoadBrushBitmap(path);
    WorkBrush.bitmapFile = path;
    EditName->SetText(ReplacePathExtension(name, ""));
    RenderPreview();
    PaintViews();
}

// Cancelling leaves the brush as it was, and a script that does not load only disables OK and
// gives a warning. Nothing is copied here; ChooseScript just records the path.
void TFormBrushDesign::InstallScript() {
    TFileDialog dialog;
    dialog.filter = InLanguage(kBrushScriptFilter);
    if (!dialog.Execute(this)) return;
    const std::string path = dialog.fileName;
    const bool ok = BrushScriptLoads(path);
    BitBtnOk->SetEnabled(ok);
    if (!ok) {
        ShowMessageBox(this, InLanguage(kBrushScriptBroken) + "\n\n" + path, kMessageIconWarning,
                       kMessageButtonsOk);
        return;
    }
    const std::string name = GetPathFileName(path);
    // The question is put now, because ApplyStyle asks nothing when it copies over a file of the
    // same name.
    if (PathExists(scriptFolder + name) &&
        ShowMessageBox(this, InLanguage(kBrushReplaceQuestion) + "\n\n" + name, kMessageIconInformation,
                       kMessageButtonsOkCancel) != kMessageAnswerOk)
        return;
    ChooseScript(path);
}

// Works like InstallScript but without a trial load. Refusing to replace a file of the same name
// keeps the earlier choice.
void TFormBrushDesign::LoadBitmap() {
    TFileDialog dialog;
    dialog.filter = InLanguage(kBrushPictureFilter);
    if (!dialog.Execute(this)) return;
    const std::string path = dialog.fileName, name = GetPathFileName(path);
    if (PathExists(bitmapFolder + name) &&
        ShowMessageBox(this, InLanguage(kBrushReplaceQuestion) + "\n\n" + name, kMessageIconInformation,
                       kMessageButtonsOkCancel) != kMessageAnswerOk)
        return;
    ChooseBitmap(path);
}

}  // namespace tavu
