/*
 * Builds the selection dialogs in code and connects their controls to the active document and the
 * program settings. The amount and border forms turn a spinner value into a millimetre readout,
 * and the display form edits copies of the settings between Load and Store. The colour-range
 * window works on the document directly: a click picks a colour there, the document's range mask
 * is scaled down into a preview, and OK turns it into a selection. The document is looked up anew
 * at each use, so no form keeps a pointer to it.
 */
#include "commands/selection_dialogs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "commands/command_context.h"
#include "commands/command_host.h"
#include "commands/dialog_util.h"
#include "image/blt_info.h"
#include "image/pixel_value.h"
#include "image/progress_display.h"
#include "image/size_fit.h"
#include "image/units.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_device_context.h"
#include "support/manga_system.h"
#include "widgets/color_chooser.h"
#include "widgets/form_texts.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// One slot per form, filled through the accessors at the end of the file and cleared by the form's
// destructor, so no slot outlives its form.
TFormSelectExtend* g_extend = nullptr;
TFormSelectBorder* g_border = nullptr;
TFormSelectMode* g_mode = nullptr;
TFormSelectRange* g_range = nullptr;

// Null when there is no active controller, so callers must test the result. It should not be
// stored, as the active document can change between two events.
CMangaEngine* ActiveDocument() {
    CMangaEvent* c = ActiveCommandController();
    return c ? DocumentOf(*c) : nullptr;
}

// clang-format off
const TFormTextRow kExtendTexts[] = {
    {"", u8"選択範囲の", nullptr},
    {"Edit", u8"1", nullptr},
    {"Label1", u8"pixel", nullptr},
    {"LabelMm", u8"( xx mm )", nullptr},
};
// The item order matters: inside, outside and on the line stand in the same order as modes 0, 1
// and 2 of CmdFillBorder.
const TFormTextRow kBorderTexts[] = {
    {"", u8"選択境界を描画", nullptr},
    {"ComboBox", nullptr, u8"内側\n外側\n境界線上"},
    {"Edit", u8"1", nullptr},
    {"LabelMm", u8"( xx mm )", nullptr},
};
const TFormTextRow kModeTexts[] = {
    {"", u8"選択範囲カラー設定", nullptr},
    {"LabelEmphasis", u8"選択範囲外の強調", nullptr},
    {"LabelTrans", u8"不透明度", nullptr},
    {"LabelColor", u8"カラー", nullptr},
    {"LabelQuickMask", u8"クイックマスク (選択ペン)", nullptr},
    {"LabelQuickTrans", u8"不透明度", nullptr},
    {"LabelQuickColor", u8"カラー", nullptr},
};
const TFormTextRow kRangeTexts[] = {
    {"", u8"色域取得", nullptr},
};
// clang-format on

}  // namespace

std::string MillimetreLabel(int32_t pixels, int32_t dpi) {
    char text[64];
    // PixelToCm gives centimetres, hence the factor 10. At 600 dpi, 10 pixels are 10 / 600 * 2.54
    // = 0.0423 cm, shown as 0.42 mm.
    std::snprintf(text, sizeof text, "( %.2f mm )", PixelToCm(pixels, dpi) * 10);
    return text;
}

// --- amount ---

TFormSelectExtend::TFormSelectExtend() : TForm("TFormSelectExtend", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(200, 100);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    Edit = Place(new TEdit(this, "Edit"), 8, 8, 60, 21);
    UpDownPixel = Place(new TUpDown(this, "UpDownPixel"), 68, 8, 16, 21);
    Label1 = Place(new TLabel(this, "Label1"), 90, 12, 30, 13);
    LabelMm = Place(new TLabel(this, "LabelMm"), 124, 12, 72, 13);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 16, 44, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 104, 44, 75, 25);
    // The rows find their controls by name, so this comes after the controls are made.
    ApplyTexts(this, kExtendTexts);
    UpDownPixel->SetMin(1);
    UpDownPixel->SetMax(10000);
    // Ties the edit field to the spinner, so that a typed number can be read back through the
    // spinner's position, which is what Pixels() uses.
    UpDownPixel->SetAssociate(Edit);
    UpDownPixel->SetPosition(1);
    // Typing and the arrows each need a handler. Key-up is used because the field already holds
    // the new text by then.
    Edit->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateMmLabel(); };
    UpDownPixel->OnClick = [this](TObject*, TUDBtnType) { UpdateMmLabel(); };
    OnActivate = [this](TObject*) {
        // Focus and full selection let the user type a new amount over the old one at once.
        Edit->SetFocus();
        Edit->SelectAll();
    };
}

TFormSelectExtend::~TFormSelectExtend() {
    // The slot is cleared only when it holds this very form, so another instance would leave the
    // shared one in place.
    if (g_extend == this) g_extend = nullptr;
    // The controls go while this class's part still exists, since their handlers capture the form.
    DestroyComponents();
}

void TFormSelectExtend::UpdateMmLabel() {
    // Without a document the label keeps its last text, at first the placeholder from the text
    // table.
    if (CMangaEngine* doc = ActiveDocument()) LabelMm->SetCaption(MillimetreLabel(Pixels(), doc->GetDpi()));
}

int32_t TFormSelectExtend::Pixels() const {
    // Commands get at least 1 pixel whatever the spinner reports; the upper limit rests on the
    // spinner's own range.
    return std::max(UpDownPixel->Position(), 1);
}

// --- border ---

TFormSelectBorder::TFormSelectBorder() : TForm("TFormSelectBorder", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(220, 110);
    ComboBox = Place(new TComboBox(this, "ComboBox"), 8, 8, 100, 21);
    Edit = Place(new TEdit(this, "Edit"), 8, 40, 60, 21);
    UpDownPixel = Place(new TUpDown(this, "UpDownPixel"), 68, 40, 16, 21);
    LabelMm = Place(new TLabel(this, "LabelMm"), 96, 44, 100, 13);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 24, 76, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 112, 76, 75, 25);
    ApplyTexts(this, kBorderTexts);
    // Comes after the texts, which supply the items that index 0 refers to.
    ComboBox->SetItemIndex(0);
    UpDownPixel->SetMin(1);
    UpDownPixel->SetMax(10000);
    UpDownPixel->SetAssociate(Edit);
    UpDownPixel->SetPosition(1);
    Edit->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { EditKeyUp(s, k, sh); };
    UpDownPixel->OnClick = [this](TObject*, TUDBtnType) { UpdateMmLabel(); };
}

void TFormSelectBorder::EditKeyUp(TObject*, uint16_t&, TShiftState) { UpdateMmLabel(); }

TFormSelectBorder::~TFormSelectBorder() {
    if (g_border == this) g_border = nullptr;
    DestroyComponents();
}

void TFormSelectBorder::UpdateMmLabel() {
    // The same floor of 1 as in TFormSelectExtend::Pixels(), so the readout never shows a zero
    // width.
    if (CMangaEngine* doc = ActiveDocument())
        LabelMm->SetCaption(MillimetreLabel(std::max(UpDownPixel->Position(), 1), doc->GetDpi()));
}

// --- selection display ---

TFormSelectMode::TFormSelectMode() : TForm("TFormSelectMode", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(260, 190);
    StatusBar1 = new TStatusBar(this, "StatusBar1");
    StatusBar1->SetAlign(TAlign::Bottom);
    LabelEmphasis = Place(new TLabel(this, "LabelEmphasis"), 8, 8, 200, 13);
    LabelTrans = Place(new TLabel(this, "LabelTrans"), 16, 30, 50, 13);
    TrackBarAlpha = Place(new TTrackBar(this, "TrackBarAlpha"), 70, 26, 130, 24);
    LabelAlpha = Place(new TLabel(this, "LabelAlpha"), 206, 30, 40, 13);
    LabelColor = Place(new TLabel(this, "LabelColor"), 16, 56, 50, 13);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 70, 54, 17, 17);
    LabelQuickMask = Place(new TLabel(this, "LabelQuickMask"), 8, 80, 200, 13);
    LabelQuickTrans = Place(new TLabel(this, "LabelQuickTrans"), 16, 102, 50, 13);
    TrackBarAlpha2 = Place(new TTrackBar(this, "TrackBarAlpha2"), 70, 98, 130, 24);
    LabelAlpha2 = Place(new TLabel(this, "LabelAlpha2"), 206, 102, 40, 13);
    LabelQuickColor = Place(new TLabel(this, "LabelQuickColor"), 16, 128, 50, 13);
    PaintBox2 = Place(new TPaintBox(this, "PaintBox2"), 70, 126, 17, 17);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 48, 150, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 136, 150, 75, 25);
    ApplyTexts(this, kModeTexts);
    // The bars cover the whole byte range and the labels show that raw position; the narrower
    // limits are applied in Store.
    for (TTrackBar* bar : {TrackBarAlpha, TrackBarAlpha2}) {
        bar->SetMin(0);
        bar->SetMax(255);
        bar->OnChange = [this](TObject*) { Redraw(); };
    }
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColor(0); };
    PaintBox2->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ChooseColor(1); };
    // The swatches are drawn by the form, so they have to be drawn again whenever the form is
    // painted.
    OnPaint = [this](TObject*) { Redraw(); };
    OnActivate = [this](TObject*) {
        // A disabled window cannot take the focus, hence the test.
        if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
    };
}

TFormSelectMode::~TFormSelectMode() {
    if (g_mode == this) g_mode = nullptr;
    DestroyComponents();
}

void TFormSelectMode::Load(const CMangaSystem& s) {
    TrackBarAlpha->SetPosition(s.selectColorAlpha);
    TrackBarAlpha2->SetPosition(s.quickMaskAlpha);
    emphasisColor = s.selectColorValue | 0xff000000u;
    quickMaskColor = s.quickMaskColor | 0xff000000u;
    // Moving the bars above can already redraw with the former colours, so a final redraw is
    // needed once both colours are set.
    Redraw();
}

// The settings change only here; until then edits live in the controls and the two colour fields,
// so leaving out this call discards them. A bar at 8 is stored as 16, one at 255 as 240, which
// keeps both overlays visible but never fully opaque.
void TFormSelectMode::Store(CMangaSystem* s) const {
    s->selectColorValue = emphasisColor | 0xff000000u;
    s->quickMaskColor = quickMaskColor | 0xff000000u;
    s->selectColorAlpha = uint8_t(std::clamp(TrackBarAlpha->Position(), 16, 240));
    s->quickMaskAlpha = uint8_t(std::clamp(TrackBarAlpha2->Position(), 16, 240));
}

void TFormSelectMode::ChooseColor(int32_t which) {
    // A reference, so the assignment below writes the chosen field itself. Values of which other
    // than 0 mean the quick mask.
    uint32_t& colour = which == 0 ? emphasisColor : quickMaskColor;
    // Colour words go to the chooser as 0x00BBGGRR.
    uint32_t chosen = colour;
    // The default emphasis 0xff0000ff, blue, becomes 0xffff0000 by the swap and 0x00ff0000 once
    // the alpha is masked off, which is blue in the chooser's order.
    SwapRedBlue(chosen);
    chosen &= 0xffffff;
    if (ChooseColorDialog(this, kChooseColorFullOpen | kChooseColorAnyColor, chosen)) {
        SwapRedBlue(chosen);
        // The chooser knows no alpha, so opacity is put back. On cancel this is skipped and the
        // old colour stays.
        colour = chosen | 0xff000000u;
    }
    Redraw();
}

void TFormSelectMode::Redraw() {
    const std::string a = std::to_string(TrackBarAlpha->Position()), b = std::to_string(TrackBarAlpha2->Position());
    // This also runs from OnPaint, so a caption is set only when it differs, which avoids needless
    // repainting.
    if (LabelAlpha->Caption() != a) LabelAlpha->SetCaption(a);
    if (LabelAlpha2->Caption() != b) LabelAlpha2->SetCaption(b);
    CImage32 swatch;
    swatch.Resize(17, 17);
    swatch.Fill(emphasisColor);
    // The image is as large as the 17 x 17 paint boxes, which give the place and take the clicks;
    // one buffer serves both colours in turn.
    DrawImageAt(this, swatch, PaintBox->Left(), PaintBox->Top());
    swatch.Fill(quickMaskColor);
    DrawImageAt(this, swatch, PaintBox2->Left(), PaintBox2->Top());
}

// --- colour range ---

TFormSelectRange::TFormSelectRange() : TForm("TFormSelectRange", TFormStyle::StayOnTop, TBorderStyle::ToolWindow) {
    SetClientSize(256, 306);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetSimplePanel(true);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), kPreviewLeft, kPreviewTop, kPreviewSize, kPreviewSize);
    // The paint box only marks the place. While it is hidden, mouse events over the preview reach
    // the form, in the window coordinates that WindowToCanvas expects.
    PaintBox->SetVisible(false);
    // Custom buttons bring no caption or closing behaviour of their own, so captions and click
    // handlers are set here.
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::Custom), 40, 254, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Custom), 140, 254, 75, 25);
    BitBtnOk->SetCaption("OK");
    BitBtnCancel->SetCaption("Cancel");
    ApplyTexts(this, kRangeTexts);
    preview.Resize(kPreviewSize, kPreviewSize);
    BitBtnOk->OnClick = [this](TObject*) { Apply(); };
    // Cancel only hides the window; the picked range mask in the document is not reset here.
    BitBtnCancel->OnClick = [this](TObject*) { Hide(); };
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { PickAt(x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { ShowColourAt(x, y); };
    OnPaint = [this](TObject*) { DrawPreview(); };
}

TFormSelectRange::~TFormSelectRange() {
    if (g_range == this) g_range = nullptr;
    DestroyComponents();
}

void TFormSelectRange::ShowForDocument() {
    // The controller is reset only on opening. When the window is already up, a repeated call just
    // refreshes the preview.
    if (!Visible()) {
        Show();
        if (CMangaEvent* c = ActiveCommandController()) c->Reset(true);
    }
    UpdatePreviewMask();
    DrawPreview();
}

void TFormSelectRange::UpdatePreviewMask() {
    CMangaEngine* doc = ActiveDocument();
    // Without a document the former preview and scales stay in use.
    if (!doc) return;
    NRECT fit;
    FitSizeKeepAspect(kPreviewSize, kPreviewSize, doc->width, doc->height, &fit);
    // A very long, narrow canvas could shrink to 0 on one side. At least 1 pixel keeps the image
    // valid and the scales nonzero, as WindowToCanvas divides by them.
    previewMask.Resize(std::max(fit.width, 1), std::max(fit.height, 1));
    // Taken from the rounded preview size, so the two scales can differ slightly. A 2000 x 1000
    // canvas fits as 240 x 120 and both are 0.12.
    scaleX = double(previewMask.width) / doc->width;
    scaleY = double(previewMask.height) / doc->height;
    previewMask.ResampleFromRect(doc->rangeMask, 0, 0, doc->width, doc->height, 0, nullptr);
}

void TFormSelectRange::DrawPreview() {
    preview.FillChecker(0xffffffff, 0xffe0e0e0, 8);
    // The offsets centre the mask and are also read by WindowToCanvas, so a draw must follow each
    // change of the mask's size. For a 240 x 120 mask they are 0 and 120 - 60 = 60.
    offsetX = preview.width / 2 - previewMask.width / 2;
    offsetY = preview.height / 2 - previewMask.height / 2;
    // Before the first update there may be no mask pixels, and then only the checker is drawn.
    if (previewMask.pixels) {
        CImage32 shown;
        shown.Resize(previewMask.width, previewMask.height);
        shown.Fill(0xff000000);
        for (int32_t y = 0; y < shown.height; ++y)
            for (int32_t x = 0; x < shown.width; ++x) {
                const uint32_t v = previewMask.GetPixel(x, y);
                const uint32_t g = v;  // white over black by the mask value
                shown.SetPixel(x, y, 0xff000000u | g << 16 | g << 8 | g);
            }
        // Blends a weak red over the finished grey picture, so unselected black areas are tinted
        // too.
        shown.BlendFill(0xffff0000, 32);
        TBltInfo32 copy;
        copy.mode = 0;
        preview.BltImage(copy, offsetX, offsetY, shown);
    }
    DrawImageAt(this, preview, kPreviewLeft, kPreviewTop);
}

// Undoes the preview's margin, centring and scale. With scale 0.12 and offsets 0 and 60, window
// point (128, 98) gives (128 - 8 - 0) / 0.12 = 1000 and (98 - 8 - 60) / 0.12 = 250. Nothing is
// clamped: a point beside the preview can give negative or too large coordinates, which are passed
// on to the document as they are.
void TFormSelectRange::WindowToCanvas(int32_t x, int32_t y, int32_t* cx, int32_t* cy) const {
    *cx = int32_t((x - kPreviewLeft - offsetX) / scaleX);
    *cy = int32_t((y - kPreviewTop - offsetY) / scaleY);
}

void TFormSelectRange::PickAt(int32_t x, int32_t y) {
    CMangaEvent* c = ActiveCommandController();
    if (!c) return;
    int32_t cx, cy;
    WindowToCanvas(x, y, &cx, &cy);
    {
        // The inner block ends the wait cursor and the progress display before the preview is
        // rebuilt.
        CWaitCursorScope wait;
        CProgressScope progress(true);
        c->PickColorRange(nullptr, cx, cy, GetProgramProgress());
    }
    // The pick works on the document's mask, so the scaled copy must be made again before drawing.
    UpdatePreviewMask();
    DrawPreview();
}

void TFormSelectRange::ShowColourAt(int32_t x, int32_t y) {
    lastX = x;
    lastY = y;
    CMangaEngine* doc = ActiveDocument();
    if (!doc) return;
    int32_t cx, cy;
    WindowToCanvas(x, y, &cx, &cy);
    // The colour word holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    const uint32_t c = doc->GetCombinedColorAt(cx, cy);
    const std::string text = "RGB ( " + std::to_string((c >> 16) & 255) + ", " + std::to_string((c >> 8) & 255) +
                             ", " + std::to_string(c & 255) + " )";
    // Mouse moves arrive in quick succession, so the bar is touched only when the text changes.
    if (StatusBar->SimpleText() != text) StatusBar->SetSimpleText(text);
}

void TFormSelectRange::Apply() {
    CMangaEvent* c = ActiveCommandController();
    // Without a controller the window stays open and nothing is selected.
    if (!c) return;
    CWaitCursorScope wait;
    c->CmdSelectRange(nullptr);
    // The layout runs after the command, so that it sees the new selection; the host may be
    // absent.
    if (CCommandHost* host = GetCommandHost()) host->LayoutDocumentWindow();
    Hide();
}

// Callers share one instance, so values left in the controls are still there at the next use
// unless the caller sets them.
TFormSelectExtend& SelectExtendForm() {
    return FormOnce(g_extend);
}
TFormSelectBorder& SelectBorderForm() {
    return FormOnce(g_border);
}
TFormSelectMode& SelectModeForm() {
    return FormOnce(g_mode);
}
TFormSelectRange& SelectRangeForm() {
    return FormOnce(g_range);
}

}  // namespace tavu
