/*
 * Builds the export settings dialog and keeps its two readouts current. Moving the quality slider
 * rewrites the percentage beside it, and showing the dialog refreshes the canvas size in the
 * status bar. The size comes through the activeCanvasSize callback, so the form needs no knowledge
 * of documents.
 */
#include "formats/images/form_export.h"

#include <iterator>
#include <string>

#include "formats/images/form_export_texts.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/gdi_canvas.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

// Set by the constructor and cleared by the destructor, so it is null while no dialog exists.
TFormExport* FormExport = nullptr;

namespace {

// Below this quality the value is shown in red.
constexpr int kUsualQuality = 80;

}  // namespace

TFormExport::TFormExport() : TForm("TFormExport", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // The slider starts clear of its label in either language.
    SetClientSize(232, 125);
    CheckBoxAlpha = Place(new TCheckBox(this, "CheckBoxAlpha"), 8, 8, 216, 17);
    LabelJpeg = Place(new TLabel(this, "LabelJpeg"), 8, 36, 60, 13);
    TrackBarJpeg = Place(new TTrackBar(this, "TrackBarJpeg"), 88, 30, 106, 28);
    LabelJpegValue = Place(new TLabel(this, "LabelJpegValue"), 198, 36, 30, 13);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 32, 66, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 124, 66, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetSimplePanel(true);
    ApplyFormTexts(this, kFormExportTexts, kFormExportTextCount);
    TrackBarJpeg->SetMin(5);
    TrackBarJpeg->SetMax(95);
    // OnChange is attached only further down, so this does not run the handler. Until the slider
    // moves, the label shows the "80%" from kFormExportTexts; a change of kUsualQuality has to be
    // made there too.
    TrackBarJpeg->SetPosition(kUsualQuality);
    TrackBarJpeg->SetFrequency(10);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    TrackBarJpeg->OnChange = [this](TObject* s) { TrackBarJpegChange(s); };
    FormExport = this;
}

TFormExport::~TFormExport() {
    // Clears the global only when it still points at this dialog, so that a later instance stays
    // reachable.
    if (FormExport == this) FormExport = nullptr;
    DestroyComponents();
}

void TFormExport::FormCreate(TObject*) {}

// Read again at every show, because the active document or its size may have changed since the
// last one.
void TFormExport::FormShow(TObject*) { UpdateSizeText(); }

void TFormExport::FormActivate(TObject*) {
    if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

// The limit itself is not red: 79 gets clRed, while 80 gets -1 in place of a colour of its own.
void TFormExport::TrackBarJpegChange(TObject*) {
    const int position = TrackBarJpeg->Position();
    LabelJpegValue->SetCaption(std::to_string(position) + "%");
    LabelJpegValue->SetFontColor(position < kUsualQuality ? int32_t(clRed) : -1);
}

void TFormExport::UpdateSizeText() {
    int32_t w = 0, h = 0;
    // The callback may not be set yet, and calling an empty std::function throws, so it is tested
    // first. Without a size the old text stays.
    if (!activeCanvasSize || !activeCanvasSize(&w, &h)) return;
    StatusBar->SetSimpleText(std::to_string(w) + " * " + std::to_string(h) + " (32bpp)");
}

}  // namespace tavu
