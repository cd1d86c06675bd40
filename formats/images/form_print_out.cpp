/*
 * Shows how a document will lie on the current printer's paper, beside the paper's size, margins
 * and resolution. PrepareForDocument reads the printer's metrics, fits a paper picture into the
 * preview and has the host's hook render the document at the matching scale. DrawPaperPreview then
 * only puts these pictures together, so painting, resizing and changing the position never render
 * the document again. The preview must have its size from FormCreate before PrepareForDocument
 * runs, since the paper is fitted to it.
 */
#include "formats/images/form_print_out.h"

#include <cstdio>
#include <string>

#include "document/manga_engine.h"
#include "formats/images/form_print_out_texts.h"
#include "image/size_fit.h"
#include "image/units.h"
#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "platform/printer.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"
#include "widgets/place_control.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// Set by the form's constructor and cleared by its destructor, so PrintOutForm makes a new form
// after the old one is gone.
TFormPrintOut* g_printOutForm = nullptr;

// The document picture never needs more than this many pixels a side: the paper picture is at most
// 200 x 256, and a document far larger than its paper is cut at the paper's edge anyway.
constexpr int32_t kMaxDocumentPicture = 8192;

// One decimal, rounded: 20.96 gives "21.0".
std::string Fixed1(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// "21.0cm (4960px)".
std::string CmAndPixels(double cm, int32_t pixels) {
    return Fixed1(cm) + "cm (" + std::to_string(pixels) + "px)";
}

}  // namespace

// One shared host, made at the first call; a renderDocument set through this reference is the one
// PrepareForDocument calls.
TPrintOutHost& PrintOutHost() {
    static TPrintOutHost host;
    return host;
}

TFormPrintOut& PrintOutForm() {
    // The result of CreateForm is not needed, as the constructor stores the form in the pointer
    // read below.
    if (!g_printOutForm) Application().CreateForm<TFormPrintOut>();
    return *g_printOutForm;
}

TFormPrintOut::TFormPrintOut() : TForm("TFormPrintOut", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(427, 279);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 0, 0, 200, 256);
    LabelName = Place(new TLabel(this, "LabelName"), 212, 8, 100, 13);
    LabelPrinterName = Place(new TLabel(this, "LabelPrinterName"), 220, 24, 204, 13);
    LabelReso = Place(new TLabel(this, "LabelReso"), 212, 46, 76, 13);
    LabelDpi = Place(new TLabel(this, "LabelDpi"), 300, 46, 120, 13);
    LabelSize = Place(new TLabel(this, "LabelSize"), 212, 68, 100, 13);
    LabelPaperWidth = Place(new TLabel(this, "LabelPaperWidth"), 220, 86, 36, 13);
    LabelPaperX = Place(new TLabel(this, "LabelPaperX"), 266, 86, 154, 13);
    LabelPaperHeight = Place(new TLabel(this, "LabelPaperHeight"), 220, 104, 36, 13);
    LabelPaperY = Place(new TLabel(this, "LabelPaperY"), 266, 104, 154, 13);
    LabelMargin = Place(new TLabel(this, "LabelMargin"), 212, 126, 100, 13);
    LabelMarginWidth = Place(new TLabel(this, "LabelMarginWidth"), 220, 144, 36, 13);
    LabelMarginX = Place(new TLabel(this, "LabelMarginX"), 266, 144, 154, 13);
    LabelMarginHeight = Place(new TLabel(this, "LabelMarginHeight"), 220, 162, 36, 13);
    LabelMarginY = Place(new TLabel(this, "LabelMarginY"), 266, 162, 154, 13);
    LabelNum = Place(new TLabel(this, "LabelNum"), 212, 188, 76, 13);
    EditNum = Place(new TEdit(this, "EditNum"), 300, 184, 50, 21);
    UpDownNum = Place(new TUpDown(this, "UpDownNum"), 350, 184, 16, 21);
    LabelPos = Place(new TLabel(this, "LabelPos"), 212, 212, 76, 13);
    ComboBoxPos = Place(new TComboBox(this, "ComboBoxPos"), 300, 208, 120, 21);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 256, 234, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 344, 234, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    ApplyFormTexts(this, kFormPrintOutTexts, kFormPrintOutTextCount);
    EditNum->SetImeEnabled(false);
    UpDownNum->SetMin(1);
    UpDownNum->SetMax(1000);
    UpDownNum->SetAssociate(EditNum);
    UpDownNum->SetPosition(1);
    // The paint box only gives the preview its size; the form draws the picture itself.
    PaintBox->SetVisible(false);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnPaint = [this](TObject*) { DrawPaperPreview(); };
    OnResize = [this](TObject*) { DrawPaperPreview(); };
    ComboBoxPos->OnChange = [this](TObject*) { DrawPaperPreview(); };
    TEnglishWindow english;
    english.texts.assign(kFormPrintOutEnglish, kFormPrintOutEnglish + kFormPrintOutEnglishCount);
    RegisterEnglishWindow("TFormPrintOut", std::move(english));
    // The order must match the combo box's items, because DrawPaperPreview goes by the index: 1
    // means centred.
    RegisterEnglishItemList("TFormPrintOut", "ComboBoxPos",
                            {kFormPrintOutEnglishPositions[0], kFormPrintOutEnglishPositions[1]});
    g_printOutForm = this;
}

TFormPrintOut::~TFormPrintOut() {
    // Leaves the pointer alone when another form has replaced this one.
    if (g_printOutForm == this) g_printOutForm = nullptr;
    DestroyComponents();
}

void TFormPrintOut::FormCreate(TObject*) {
    // Starts with the document at the printer's margin offset rather than centred.
    ComboBoxPos->SetItemIndex(0);
    preview.Resize(PaintBox->Width(), PaintBox->Height());
}

void TFormPrintOut::FormActivate(TObject*) {
    if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

bool TFormPrintOut::PrepareForDocument(CMangaEngine* document) {
    // The tests run left to right, so the null checks protect the calls after them. The sizes and
    // the document's resolution must be above zero because the scales below divide by them.
    Printer* printer = GetPrinter();
    // A printer that cannot tell its resolution is as good as none: nothing could be placed by it.
    if (!document || !printer || !GetPrinterMetrics(*printer, &metrics) || metrics.widthPx <= 0 ||
        metrics.heightPx <= 0 || document->GetDpi() <= 0) {
        ShowMessageBox(nullptr, Utf8ToSjis(reinterpret_cast<const char*>(kNoPrinterMessage)), kMessageIconWarning,
                       kMessageButtonsOk);
        return false;
    }
    NRECT fit;
    FitSizeKeepAspect(preview.width, preview.height, metrics.widthPx, metrics.heightPx, &fit);
    paperImage.Resize(fit.width, fit.height);
    const double dpi = document->GetDpi();
    // The document's share of the paper's width, both taken in inches. A document 2480 pixels wide
    // at 300 dpi on paper 4960 pixels wide at 600 dpi gives 2480 / 4960 * 600 / 300 = 1, so it
    // fills the width.
    const double sx = double(document->width) / metrics.widthPx * metrics.dpiX / dpi;
    const double sy = double(document->height) / metrics.heightPx * metrics.dpiY / dpi;
    // From printer pixels to paper picture pixels; DrawPaperPreview places the margin offset with
    // these.
    previewScaleX = double(paperImage.width) / metrics.widthPx;
    previewScaleY = double(paperImage.height) / metrics.heightPx;
    const double w = paperImage.width * sx, h = paperImage.height * sy;
    // Drops the previous document's picture first, so that it cannot show up on the new paper if
    // none is made below. The zero size keeps the centring sums defined.
    documentImage.Free();
    documentImage.width = documentImage.height = 0;
    // Checked as doubles, before the conversion to int32_t. Outside this range no document picture
    // is made and the preview shows bare paper, but the dialog can still be used.
    if (w >= 1 && h >= 1 && w < kMaxDocumentPicture && h < kMaxDocumentPicture) {
        CWaitCursorScope wait;
        if (documentImage.Resize(int32_t(w), int32_t(h))) {
            // White first, so the page is blank paper when no render hook is set.
            documentImage.Fill(0xffffffff);
            if (PrintOutHost().renderDocument) PrintOutHost().renderDocument(document, &documentImage);
        }
    }
    const std::vector<std::string> names = printer->PrinterNames();
    const int index = printer->PrinterIndex();
    // The printer's index may be negative or past the list; the name is then left empty.
    LabelPrinterName->SetCaption(index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : std::string());
    LabelPaperX->SetCaption(CmAndPixels(metrics.widthCm, metrics.widthPx));
    LabelPaperY->SetCaption(CmAndPixels(metrics.heightCm, metrics.heightPx));
    // The margins come from the printer's unprintable offset, converted at each axis's own
    // resolution: 120 pixels at 600 dpi read "0.5cm (120px)".
    LabelMarginX->SetCaption(CmAndPixels(PixelToCm(metrics.offsetXPx, metrics.dpiX), metrics.offsetXPx));
    LabelMarginY->SetCaption(CmAndPixels(PixelToCm(metrics.offsetYPx, metrics.dpiY), metrics.offsetYPx));
    LabelDpi->SetCaption(std::to_string(metrics.dpiX) + " dpi");
    return true;
}

void TFormPrintOut::DrawPaperPreview() {
    // Paint and resize events may come before FormCreate has given the preview its pixels.
    if (!preview.pixels) return;
    preview.FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 5, 0, 0);
    if (paperImage.pixels) {
        paperImage.Fill(0xFFFFFFFF);
        // The offset is cut to whole preview pixels: 120 printer pixels at a scale of 0.04 give
        // 4.8, drawn at 4.
        int32_t x = int32_t(metrics.offsetXPx * previewScaleX);
        int32_t y = int32_t(metrics.offsetYPx * previewScaleY);
        if (ComboBoxPos->ItemIndex() == 1) {
            // A document larger than the paper gets a negative corner here, so it overhangs
            // equally on both sides.
            x = paperImage.width / 2 - documentImage.width / 2;
            y = paperImage.height / 2 - documentImage.height / 2;
        }
        if (documentImage.pixels) {
            paperImage.CopyFrom(x, y, documentImage);
            // Drawn after the copy, which would cover it; the blue outline shows where a white
            // page ends on the white paper.
            paperImage.DrawRectOutline(x, y, documentImage.width, documentImage.height, 0xFF0000FF, 128);
        }
        // Centres the paper in the preview: 180 pixels in 200 start at 10.
        const int32_t px = preview.width / 2 - paperImage.width / 2;
        const int32_t py = preview.height / 2 - paperImage.height / 2;
        preview.CopyFrom(px, py, paperImage);
        preview.DrawRectOutline(px, py, paperImage.width, paperImage.height, 0xFF000000, 128);
    }
    // The paint box sits at the form's top left corner, hence 0, 0; moving it means changing this
    // too.
    preview.DrawToWindowAt(this, 0, 0);
}

}  // namespace tavu
