/*
 * Builds the dialogs for canvas size, resolution, rasterize options and rotation by an angle, and
 * holds what the user enters until the caller reads it. The two size dialogs share the helpers
 * that lay out their rows, bind them to a size binder and refuse bad input. The binder keeps both
 * sides in pixels whatever unit is shown; a key-up reads a field into it, and a fixed aspect then
 * derives the other side. OK checks that the texts are numbers before it checks ranges, and a
 * refusal leaves the dialog open. Since the forms are kept and reused, the Prepare methods have to
 * run before a showing that concerns a new document.
 */
#include "commands/canvas_dialogs.h"

#include "commands/canvas_size_check.h"
#include "commands/dialog_util.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "image/blt_info.h"
#include "image/safe_math.h"
#include "image/size_fit.h"
#include "platform/app_application.h"
#include "platform/field_number.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/gdi_device_context.h"
#include "view/render_document.h"
#include "widgets/form_texts.h"
#include "widgets/message_box.h"

namespace tavu {

using namespace platform;

namespace {

// clang-format off
// The width and height rows of the canvas size and resolution dialogs.
const TFormTextRow kSizeRowTexts[] = {
    {"LabelWidth", u8"幅", nullptr},
    {"LabelHeight", u8"高さ", nullptr},
    {"EditWidth", u8"512", nullptr},
    {"EditHeight", u8"512", nullptr},
    {"ComboBoxX", nullptr, u8"pixel\ncm\ninch\n%"},
    {"ComboBoxY", nullptr, u8"pixel\ncm\ninch\n%"},
    {"CheckBoxAspect", u8"縦横比を固定", nullptr},
};
// Neither this table nor kResampleTexts holds a title, because PrepareForDocument sets the caption
// its caller passes.
const TFormTextRow kResize2Texts[] = {
    {"LabelDatums", u8"基準", nullptr},
};
const TFormTextRow kResampleTexts[] = {
    {"LabelReso", u8"解像度", nullptr},
    {"Label3", u8"dpi", nullptr},
    {"EditDpi", u8"600", nullptr},
};
// The order of the depth items matters: Prepare and DepthItem take index 0 as 32 bits and index 1
// as 8 bits.
const TFormTextRow kRasterizeTexts[] = {
    {"", u8"ラスタライズオプション", nullptr},
    {"LabelDepth", u8"色深度", nullptr},
    {"ComboBoxBpp", nullptr, u8"32bpp (カラー)\n8bpp (グレースケール)"},
    {"CheckBoxColor", u8"レイヤーカラーを黒か白に強制する", nullptr},
    {"CheckBoxHalftone", u8"ハーフトーン情報を無視する", nullptr},
};
const TFormTextRow kRotTexts[] = {
    {"", u8"指定角回転", nullptr},
    {"LabelRot", u8"角度", nullptr},
    {"LabelDeg", u8"度", nullptr},
    {"EditDeg", u8"0", nullptr},
    {"CheckBoxClock", u8"時計周り", nullptr},
    {"CheckBoxAA", u8"高品質処理", nullptr},
};
// clang-format on

}  // namespace

// Each dialog is made once, by the application, which destroys it at exit; the pointer follows
// the form's life.
namespace {
TFormResize2* g_resize2 = nullptr;
TFormResample* g_resample = nullptr;
TFormRasterizeOption* g_rasterize = nullptr;
TFormRot* g_rot = nullptr;
// The status bar, the width and height rows with their unit boxes and the aspect box with their
// texts, bound to the form's size binder: labels at left, edits editW wide, unit boxes as wide.
template <class Form>
void BuildSizeRows(Form* f, int left, int editW) {
    f->StatusBar = new TStatusBar(f, "StatusBar");
    f->StatusBar->SetAlign(TAlign::Bottom);
    f->StatusBar->SetSimplePanel(true);
    // For left 216 and editW 64 the edits start at 260 and the unit boxes at 260 + 64 + 4 = 328,
    // ending at 392 within the client width of 395.
    const int edit = left + 44;
    const TUnitRowPlace row{left, 40, edit, editW, edit + editW + 4, editW};
    AddUnitRow(f, row, 8, "LabelWidth", &f->LabelWidth, "EditWidth", &f->EditWidth, "ComboBoxX",
               &f->ComboBoxX);
    AddUnitRow(f, row, 36, "LabelHeight", &f->LabelHeight, "EditHeight", &f->EditHeight, "ComboBoxY",
               &f->ComboBoxY);
    f->CheckBoxAspect = Place(new TCheckBox(f, "CheckBoxAspect"), edit, 64, 150, 17);
    // Comes after the controls are made, as the table addresses them by name; it also fills the
    // unit boxes that BindSizeRows attaches later.
    ApplyTexts(f, kSizeRowTexts);
}

// The field the dialog's activation focuses and selects: the one to mend after a refusal, else the
// width.
template <class Form>
void FocusFieldToMend(Form* f) {
    TEdit* field = f->fieldToMend ? f->fieldToMend : f->EditWidth;
    field->SetFocus();
    field->SelectAll();
}

// Refuses the OK as File > New refuses a size or resolution out of range: the message, and the
// dialog left open with the field to mend focused and its text selected, also once the dialog is
// active again after the message.
template <class Form>
void RefuseOk(Form* f, const TLanguageText& message, TEdit* field) {
    // Clicking OK has already set a result that would close the dialog; mrNone withdraws it.
    f->SetModalResult(mrNone);
    // Set before the message is shown, because the dialog is activated again when the message
    // closes and OnActivate then looks here for the field to focus.
    f->fieldToMend = field;
    ShowMessageBox(f, InLanguage(message), kMessageIconWarning, kMessageButtonsOk);
    FocusFieldToMend(f);
}

// True, after refusing the OK, when a field's text is no number: the binder still holds the size the
// field showed before, which the user did not ask for. The resolution is read only where given.
template <class Form>
bool RefusedText(Form* f, TEdit* resolution) {
    // Kept in a local because its address is passed on; a null pointer tells UnreadableField that
    // there is no resolution to read.
    const std::string dpi = resolution ? resolution->Text() : std::string();
    const ENumberField field = UnreadableField(f->EditWidth->Text(), f->EditHeight->Text(), resolution ? &dpi : nullptr);
    if (field == ENumberField::kNone) return false;
    RefuseOk(f, kNumberRefused,
             field == ENumberField::kWidth ? f->EditWidth : field == ENumberField::kHeight ? f->EditHeight : resolution);
    return true;
}

// True, after refusing the OK, when a side the binder holds is out of a canvas's range; every unit
// is held in pixels, so a size in cm, inches or percent is weighed as the pixels it comes to.
template <class Form>
bool RefusedSize(Form* f) {
    // The width is tested first, so when both sides are out of range the width is the one to be
    // mended.
    TEdit* bad = !IsCanvasSide(f->size.widthPixels)    ? f->EditWidth
                 : !IsCanvasSide(f->size.heightPixels) ? f->EditHeight
                                                       : nullptr;
    if (bad) RefuseOk(f, kCanvasSizeRefused, bad);
    return bad != nullptr;
}

// Binds the rows once the texts are applied, and routes the edits' key-ups and the OK.
template <class Form>
void BindSizeRows(Form* f) {
    f->size.Attach(f->EditWidth, f->ComboBoxX, f->EditHeight, f->ComboBoxY);
    f->EditWidth->OnKeyUp = [f](TObject* s, uint16_t& k, TShiftState sh) { f->EditWidthKeyUp(s, k, sh); };
    f->EditHeight->OnKeyUp = [f](TObject* s, uint16_t& k, TShiftState sh) { f->EditHeightKeyUp(s, k, sh); };
    f->BitBtnOk->OnClick = [f](TObject* s) { f->BitBtnOkClick(s); };
    // Forgets a refusal from an earlier showing, so that a newly opened dialog starts in the width
    // field.
    f->OnShow = [f](TObject*) {
        f->fieldToMend = nullptr;
        f->EditWidth->SetFocus();
    };
    f->OnActivate = [f](TObject*) { FocusFieldToMend(f); };
}

}  // namespace

// --- canvas size ---

TFormResize2::TFormResize2() : TForm("TFormResize2", TFormStyle::Normal, TBorderStyle::Single) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(395, 169);
    PaintBox2 = Place(new TPaintBox(this, "PaintBox2"), 8, 8, 125, 137);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 144, 24, 60, 60);
    LabelDatums = Place(new TLabel(this, "LabelDatums"), 144, 8, 60, 13);
    BuildSizeRows(this, 216, 64);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 224, 112, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 308, 112, 75, 25);
    ApplyTexts(this, kResize2Texts);

    BindSizeRows(this);
    // Both images have the size of their paint boxes, 60 x 60 and 125 x 137. Mouse positions in
    // PaintBox can therefore be used on the anchor grid without scaling.
    anchorImage.Resize(60, 60);
    preview.Resize(125, 137);
    // A change of text just repaints. Redraw takes the size from the binder, which gets the typed
    // value at the key-up.
    EditWidth->OnChange = [this](TObject*) { Redraw(); };
    EditHeight->OnChange = [this](TObject*) { Redraw(); };
    // Here the sides may have different units, unlike in TFormResample, where one box sets the
    // other.
    ComboBoxX->OnSelect = [this](TObject*) { size.OnWidthUnitChange(dpi); };
    ComboBoxY->OnSelect = [this](TObject*) { size.OnHeightUnitChange(dpi); };
    PaintBox->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxMouseDown(s, b, sh, x, y);
    };
    OnPaint = [this](TObject*) { Redraw(); };
    // The form outlives the document, so what it took from it is dropped at closing.
    OnClose = [this](TObject*, TCloseAction&) { Forget(); };
}

TFormResize2::~TFormResize2() {
    if (g_resize2 == this) g_resize2 = nullptr;
    // Done in this destructor's body, while the members that the controls' handlers refer to still
    // exist.
    DestroyComponents();
}

// Takes copies of the document's size and resolution and renders a thumbnail, so nothing here
// holds on to the document after the call. Both sides must be above zero, as the scales divide by
// them.
void TFormResize2::PrepareForDocument(CMangaEngine& doc, const std::string& caption) {
    SetCaption(caption);
    canvasWidth = doc.width;
    canvasHeight = doc.height;
    dpi = doc.GetDpi();
    size.SetSize(kUnitPixel, kUnitPixel, canvasWidth, canvasHeight, dpi);
    NRECT fit;
    FitSizeKeepAspect(preview.width, preview.height, canvasWidth, canvasHeight, &fit);
    thumbnail.Resize(fit.width, fit.height);
    // The scales come from the thumbnail's whole pixels, one for each side, so that the frame in
    // Redraw lines up with the picture. A canvas 1000 wide shown 125 wide gives 0.125.
    scaleX = double(fit.width) / canvasWidth;
    scaleY = double(fit.height) / canvasHeight;
    RenderDocumentImage(&doc, &thumbnail);
}

// The zero sizes make Redraw leave out the frame and the aspect methods return at once. The chosen
// anchor and the aspect box are kept for the next showing.
void TFormResize2::Forget() {
    thumbnail.Free();
    canvasWidth = canvasHeight = 0;
}

void TFormResize2::Redraw() {
    const int32_t cell = anchorImage.width / 3;
    anchorImage.Fill(0xffffffff);
    // Anchors count row by row from the top left, 0 to 8: anchor 5 is column 2 and row 1, so its
    // cell starts at (40, 20).
    anchorImage.DrawRectOutline(anchor % 3 * cell, anchor / 3 * cell, cell, cell, 0xffff0000, 128);
    DrawImageAt(this, anchorImage, PaintBox->Left(), PaintBox->Top());
    preview.Fill(0xff808080);
    // Centres the thumbnail; the same corner is the origin for the frame below.
    const int32_t x0 = preview.width / 2 - thumbnail.width / 2;
    const int32_t y0 = preview.height / 2 - thumbnail.height / 2;
    if (thumbnail.pixels) {
        TBltInfo32 copy;
        copy.mode = 0;
        preview.BltImage(copy, x0, y0, thumbnail);
    }
    if (canvasWidth > 0 && canvasHeight > 0) {
        // Limited before the conversion, since casting a double outside the range of int32_t is
        // undefined and the field may hold any number while the user is typing.
        const int32_t w = int32_t(std::clamp(size.widthPixels, -1e6, 1e6));
        const int32_t h = int32_t(std::clamp(size.heightPixels, -1e6, 1e6));
        int32_t ox = 0, oy = 0;
        CMangaEngine::AnchorOffset(canvasWidth, canvasHeight, w, h, anchor, &ox, &oy);
        // The frame of the new canvas is drawn over the old picture in the thumbnail's scale: at
        // 0.125 a new width of 302 becomes 37 pixels. A canvas that grows reaches beyond the
        // thumbnail.
        preview.DrawRectOutline(int32_t(ox * scaleX + x0), int32_t(oy * scaleY + y0), int32_t(w * scaleX),
                                int32_t(h * scaleY), 0xffff0000, 255);
    }
    DrawImageAt(this, preview, PaintBox2->Left(), PaintBox2->Top());
}

void TFormResize2::ApplyAspectToWidth() {
    if (!CheckBoxAspect->Checked() || canvasWidth <= 0 || canvasHeight <= 0) return;
    // The ratio is that of the canvas as it was when the dialog was prepared, so rounding in
    // earlier edits does not build up: for 1000 x 500, a height of 151 gives 302.
    size.SetWidthPixels(size.heightPixels * (double(canvasWidth) / canvasHeight), dpi);
}

void TFormResize2::ApplyAspectToHeight() {
    if (!CheckBoxAspect->Checked() || canvasWidth <= 0 || canvasHeight <= 0) return;
    // The cast keeps the fraction; in whole numbers 500 / 1000 would be 0 and the height would
    // vanish.
    size.SetHeightPixels(size.widthPixels * (double(canvasHeight) / canvasWidth), dpi);
}

void TFormResize2::EditWidthKeyUp(TObject*, uint16_t&, TShiftState) {
    // The field has to be read first, as the height is derived from the binder's width, and the
    // repaint has to come last to show both.
    size.OnWidthEdit(dpi);
    ApplyAspectToHeight();
    Redraw();
}

void TFormResize2::EditHeightKeyUp(TObject*, uint16_t&, TShiftState) {
    size.OnHeightEdit(dpi);
    ApplyAspectToWidth();
    Redraw();
}

void TFormResize2::BitBtnOkClick(TObject*) {
    // The range check is left out after a refused text, since the binder still holds an older size
    // and the user would get a second message.
    if (!RefusedText(this, nullptr)) RefusedSize(this);
}

void TFormResize2::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
    const int32_t cell = anchorImage.width / 3;
    if (cell <= 0) return;
    // The clamp covers positions on or past the edge: 60 / 20 would be column 3. The guard above
    // keeps the division from meeting a zero cell.
    anchor = std::clamp(y / cell, 0, 2) * 3 + std::clamp(x / cell, 0, 2);
    Redraw();
}

// --- resolution ---

TFormResample::TFormResample() : TForm("TFormResample", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(207, 175);
    BuildSizeRows(this, 8, 72);
    LabelReso = Place(new TLabel(this, "LabelReso"), 8, 92, 40, 13);
    EditDpi = Place(new TEdit(this, "EditDpi"), 52, 88, 72, 21);
    Label3 = Place(new TLabel(this, "Label3"), 128, 92, 30, 13);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 24, 120, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 108, 120, 75, 25);
    ApplyTexts(this, kResampleTexts);
    // The aspect is fixed by default here, while the canvas size dialog leaves its box as made.
    CheckBoxAspect->SetChecked(true);

    BindSizeRows(this);
    EditDpi->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditDpiKeyUp(s, k, sh); };
    // One unit for both sides.
    ComboBoxX->OnSelect = [this](TObject*) {
        size.OnWidthUnitChange(GetDpi());
        // The index is set before OnHeightUnitChange, which is passed the resolution alone and so
        // has to find the new unit in the box.
        ComboBoxY->SetItemIndex(ComboBoxX->ItemIndex());
        size.OnHeightUnitChange(GetDpi());
    };
    ComboBoxY->OnSelect = [this](TObject*) {
        size.OnHeightUnitChange(GetDpi());
        ComboBoxX->SetItemIndex(ComboBoxY->ItemIndex());
        size.OnWidthUnitChange(GetDpi());
    };
}

TFormResample::~TFormResample() {
    if (g_resample == this) g_resample = nullptr;
    DestroyComponents();
}

void TFormResample::PrepareForDocument(const CMangaEngine& doc, const std::string& caption) {
    // While this is set the aspect methods return, so filling in the fields cannot make one side
    // change the other.
    updating = 1;
    referenceWidth = doc.width;
    referenceHeight = doc.height;
    size.SetSize(kUnitPixel, kUnitPixel, doc.width, doc.height, doc.GetDpi());
    updating = 0;
    // Mode 0 is the document, where the resolution may be edited and is checked on OK; mode 1 is a
    // single layer.
    mode = 0;
    SetCaption(caption);
    EditDpi->SetText(std::to_string(doc.GetDpi()));
    EditDpi->SetEnabled(true);
}

void TFormResample::PrepareForLayer(const CMangaEngine& doc, const std::string& caption) {
    // Goes first because it also sets mode 0 and enables the resolution field, both of which are
    // reversed at the end. Without an active layer the document's size stays in the fields.
    PrepareForDocument(doc, caption);
    if (const CMangaLayer* layer = doc.GetActiveLayer()) {
        updating = 1;
        referenceWidth = layer->GetWidth();
        referenceHeight = layer->GetHeight();
        size.SetSize(kUnitPixel, kUnitPixel, layer->GetWidth(), layer->GetHeight(), doc.GetDpi());
        updating = 0;
    }
    mode = 1;
    EditDpi->SetEnabled(false);
}

int32_t TFormResample::GetDpi() const {
    int32_t dpi;
    // While the field is empty or half typed, 600 stands in so that the units can still be
    // converted. OK refuses such a text in document mode.
    return platform::ReadFieldInteger(EditDpi->Text(), &dpi) ? dpi : 600;
}

void TFormResample::ApplyAspectToWidth() {
    if (!CheckBoxAspect->Checked() || updating || referenceHeight <= 0) return;
    size.SetWidthPixels(size.heightPixels * (referenceWidth / referenceHeight), GetDpi());
}

void TFormResample::ApplyAspectToHeight() {
    if (!CheckBoxAspect->Checked() || updating || referenceWidth <= 0) return;
    size.SetHeightPixels(size.widthPixels * (referenceHeight / referenceWidth), GetDpi());
}

void TFormResample::EditWidthKeyUp(TObject*, uint16_t&, TShiftState) {
    size.OnWidthEdit(GetDpi());
    ApplyAspectToHeight();
}

void TFormResample::EditHeightKeyUp(TObject*, uint16_t&, TShiftState) {
    size.OnHeightEdit(GetDpi());
    ApplyAspectToWidth();
}

void TFormResample::EditDpiKeyUp(TObject*, uint16_t&, TShiftState) {
    // Reads both sides again at the new resolution: 2.54 cm are 600 pixels at 600 dpi and 300
    // pixels at 300 dpi.
    size.ReadEdits(GetDpi());
}

void TFormResample::BitBtnOkClick(TObject*) {
    // In layer mode the resolution field is the document's, not the user's. Of the ranges the
    // resolution is checked first, as the sizes in cm or inches were converted at it.
    if (RefusedText(this, mode == 0 ? EditDpi : nullptr)) return;
    // Wider than the int32_t of GetDpi, so a number past 32 bits can still be read and weighed by
    // the range check.
    int64_t dpi = 0;
    if (mode == 0 && platform::ReadFieldInteger(EditDpi->Text(), &dpi) && !IsDocumentResolution(dpi)) {
        RefuseOk(this, kResolutionRefused, EditDpi);
        // One refusal at a time: going on could show a second message and move the focus to a size
        // field.
        return;
    }
    RefusedSize(this);
}

// --- rasterize options ---

TFormRasterizeOption::TFormRasterizeOption()
    : TForm("TFormRasterizeOption", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // Wide enough for the longest caption in either language.
    SetClientSize(254, 140);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    LabelDepth = Place(new TLabel(this, "LabelDepth"), 8, 12, 60, 13);
    ComboBoxBpp = Place(new TComboBox(this, "ComboBoxBpp"), 88, 8, 158, 21);
    CheckBoxColor = Place(new TCheckBox(this, "CheckBoxColor"), 8, 40, 220, 17);
    CheckBoxHalftone = Place(new TCheckBox(this, "CheckBoxHalftone"), 8, 62, 220, 17);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 48, 88, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 132, 88, 75, 25);
    ApplyTexts(this, kRasterizeTexts);
    ComboBoxBpp->SetItemIndex(0);
    OnActivate = [this](TObject*) {
        // A disabled button cannot take the focus, hence the test.
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormRasterizeOption::~TFormRasterizeOption() {
    if (g_rasterize == this) g_rasterize = nullptr;
    DestroyComponents();
}

// Called before a showing. A required depth of 8 preselects the second item and any other value
// the first. The check boxes are enabled just where the document has something for them to act on,
// and their checks stay as last set.
void TFormRasterizeOption::Prepare(int32_t requiredDepth, bool hasHalftone, bool hasColoredMono) {
    ComboBoxBpp->SetEnabled(true);
    ComboBoxBpp->SetItemIndex(requiredDepth == 8 ? 1 : 0);
    CheckBoxHalftone->SetEnabled(hasHalftone);
    CheckBoxColor->SetEnabled(hasColoredMono);
}

int32_t TFormRasterizeOption::DepthItem() const {
    // Gives the depthItem that RasterizeWithOptions expects, 0 for 32 bits and 1 for 8; no
    // selected item counts as 0.
    return ComboBoxBpp->ItemIndex() == 1 ? 1 : 0;
}

bool TFormRasterizeOption::ForceColor() const {
    return CheckBoxColor->Checked();
}

bool TFormRasterizeOption::IgnoreHalftone() const {
    return CheckBoxHalftone->Checked();
}

// --- rotation by an angle ---

TFormRot::TFormRot() : TForm("TFormRot", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(314, 382);
    LabelRot = Place(new TLabel(this, "LabelRot"), 8, 14, 40, 13);
    EditDeg = Place(new TEdit(this, "EditDeg"), 52, 10, 72, 21);
    LabelDeg = Place(new TLabel(this, "LabelDeg"), 128, 14, 20, 13);
    CheckBoxClock = Place(new TCheckBox(this, "CheckBoxClock"), 156, 4, 150, 17);
    CheckBoxAA = Place(new TCheckBox(this, "CheckBoxAA"), 156, 22, 150, 17);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 8, 44, 300, 300);
    BitBtn1 = Place(new TBitBtn(this, "BitBtn1", TBitBtnKind::OK), 144, 350, 75, 25);
    BitBtn2 = Place(new TBitBtn(this, "BitBtn2", TBitBtnKind::Cancel), 228, 350, 75, 25);
    ApplyTexts(this, kRotTexts);
    CheckBoxClock->SetChecked(true);
    CheckBoxAA->SetChecked(true);
    surface.Resize(300, 300);
    // The handlers are attached after the boxes got their initial checks, so those cannot trigger
    // a reading or a repaint of the unfinished form.
    EditDeg->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
        ReadAngle();
        Redraw();
    };
    CheckBoxClock->OnClick = [this](TObject*) {
        // The number in the field stays and its direction turns round, so the angle has to be read
        // again.
        ReadAngle();
        Redraw();
    };
    CheckBoxAA->OnClick = [this](TObject*) { Redraw(); };
    PaintBox->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintBoxMouseMove(s, sh, x, y); };
    OnPaint = [this](TObject*) { Redraw(); };
    OnActivate = [this](TObject*) {
        EditDeg->SetFocus();
        EditDeg->SelectAll();
    };
}

TFormRot::~TFormRot() {
    if (g_rot == this) g_rot = nullptr;
    DestroyComponents();
}

void TFormRot::ReadAngle() {
    double d;
    // A text that is no number, such as a lone minus sign, leaves the last angle in force.
    if (!platform::ReadFieldReal(EditDeg->Text(), &d)) return;
    // Degrees become radians, positive for a counter-clockwise turn: 90 gives pi / 2, or -pi / 2
    // with the clockwise box checked.
    angle = d * (1.0 / 360.0) * 2.0 * M_PI;
    if (CheckBoxClock->Checked()) angle = -angle;
}

void TFormRot::Redraw() {
    surface.FillChecker(0xfff0f0f0, 0xffe0e0e0, 16);
    // With no turn there is nothing to smooth, so the picture is drawn plainly at angle 0 even
    // when the box is checked.
    const bool quality = CheckBoxAA->Checked() && angle != 0.0;
    const double factors[2] = {1.0, 1.0};
    if (picture.pixels)
        surface.DrawRotated(picture, angle, 1.0, quality ? 1 : 0, factors, picture.width / 2, picture.height / 2);
    DrawImageAt(this, surface, PaintBox->Left(), PaintBox->Top());
}

void TFormRot::PaintBoxMouseMove(TObject*, TShiftState shift, int x, int y) {
    if (shift & ssLeft) {
        const int32_t cx = PaintBox->Width() / 2, cy = PaintBox->Height() / 2;
        // Screen y grows downwards, so these angles grow clockwise while `angle` grows
        // counter-clockwise, hence the subtraction below. Dragging from right of the centre to
        // straight below it gives a1 - a0 = pi / 2 and turns the picture 90 degrees clockwise.
        const double a0 = SafeAtan2(lastY - cy, lastX - cx);
        const double a1 = SafeAtan2(y - cy, x - cx);
        angle -= a1 - a0;
        // The reverse of ReadAngle's sign rule, so that the field and the box together still
        // describe the current angle.
        const double degrees = (CheckBoxClock->Checked() ? -angle : angle) * 180.0 / M_PI;
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", degrees);
        // The text is rounded to a tenth of a degree, but `angle` keeps its full precision:
        // ReadAngle runs on a key-up or a click on the direction box, not on this change.
        EditDeg->SetText(text);
        Redraw();
    }
    // Recorded on moves without a button too, so that a drag starts from where the pointer was and
    // the picture does not jump.
    lastX = x;
    lastY = y;
}


// This and the functions below hand out the one kept form of their type, so entries such as the
// anchor or the check boxes carry over from one showing to the next.
TFormResize2& Resize2Form() {
    return FormOnce(g_resize2);
}

TFormResample& ResampleForm() {
    return FormOnce(g_resample);
}

TFormRasterizeOption& RasterizeOptionForm() {
    return FormOnce(g_rasterize);
}

TFormRot& RotForm() {
    return FormOnce(g_rot);
}

}  // namespace tavu
