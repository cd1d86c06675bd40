/*
 * Lets the user choose an exposure for a floating-point picture on a live, tone-mapped preview.
 * AskRadianceExposure hands the picture to SetImage, which keeps only a fitted copy, then runs the
 * dialog and reads the answer off the track bar. Paints and track bar changes both go through
 * RenderPreview, which maps the copy afresh and sets the offsets that UpdateReadout needs to find
 * the pixel under the pointer. FormCreate must have sized the view before anything is drawn.
 */
#include "formats/images/form_open_radiance.h"

#include "formats/images/form_open_radiance_texts.h"
#include "image/image32.h"
#include "image/size_fit.h"
#include "platform/forms_button.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "support/number_text.h"
#include "widgets/place_control.h"

namespace tavu {

using namespace platform;

TFormOpenRadiance* FormOpenRadiance = nullptr;

TFormOpenRadiance::TFormOpenRadiance() : TForm("TFormOpenRadiance", TFormStyle::Normal, TBorderStyle::Dialog) {
    SetFormPosition(TPosition::ScreenCenter);
    SetClientSize(369, 302);
    PaintBox = Place(new TPaintBox(this, "PaintBox"), 8, 8, 350, 200);
    PaintBox->SetVisible(false);
    Label = Place(new TLabel(this, "Label"), 12, 220, 60, 13);
    TrackBarExposure = Place(new TTrackBar(this, "TrackBarExposure"), 70, 214, 290, 28);
    BitBtnOk = Place(new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK), 104, 248, 75, 25);
    BitBtnCancel = Place(new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel), 190, 248, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetSimplePanel(true);
    ApplyFormTexts(this, kFormOpenRadianceTexts, kFormOpenRadianceTextCount);
    TrackBarExposure->SetMin(1);
    TrackBarExposure->SetMax(400);
    TrackBarExposure->SetPosition(100);
    TrackBarExposure->SetFrequency(100);

    // Assigned after the track bar has its range and position, so the set-up above draws nothing.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
    TrackBarExposure->OnChange = [this](TObject* s) { TrackBarExposureChange(s); };
    FormOpenRadiance = this;
}

TFormOpenRadiance::~TFormOpenRadiance() {
    // A form made later may have taken the pointer over; only the current one clears it.
    if (FormOpenRadiance == this) FormOpenRadiance = nullptr;
    DestroyComponents();
}

void TFormOpenRadiance::FormCreate(TObject*) { view.Resize(PaintBox->Width(), PaintBox->Height()); }

void TFormOpenRadiance::SetImage(const CImageF4& source) {
    NRECT fit;
    FitSizeKeepAspect(PaintBox->Width(), PaintBox->Height(), source.width, source.height, &fit);
    preview.Resize(fit.width, fit.height);
    preview.ScaleFrom(source);
    TrackBarExposure->SetPosition(100);
    // Comes last, because resetting the position can run the change handler, which writes a
    // readout of its own.
    StatusBar->SetSimpleText("RGB = ");
}

// Three straight pieces that meet at 100 and 300, giving fine steps to dark exposures and coarse
// ones to bright. Position 200 gives 100 * 0.005 * 29 + 1 = 15.5.
double TFormOpenRadiance::GetExposure() const {
    const double p = TrackBarExposure->Position();
    if (p <= 100) return p * 0.01;
    if (p <= 300) return (p - 100) * 0.005 * 29 + 1;
    return (p - 300) * 0.01 * 170 + 30;
}

// The status bar repaints at once when its text changes, which cannot happen inside the form's own
// paint: the readout follows at the next track bar or pointer move instead.
void TFormOpenRadiance::FormPaint(TObject*) { RenderPreview(false); }

void TFormOpenRadiance::TrackBarExposureChange(TObject*) { RenderPreview(); }

void TFormOpenRadiance::RenderPreview(bool readout) {
    // The view is empty until FormCreate has run.
    if (view.width < 1) return;
    view.FillCheckerOffset(0xFFFFFFFFu, 0xFFE8E8E8u, 5, 0, 0);
    CImage32 mapped(preview.width, preview.height);
    if (mapped.pixels) preview.ToImage32(mapped, GetExposure(), nullptr);
    // Centres the copy: 350 x 100 in a 350 x 200 view lands at (0, 50).
    offsetX = view.width / 2 - preview.width / 2;
    offsetY = view.height / 2 - preview.height / 2;
    if (mapped.pixels) view.CopyFrom(offsetX, offsetY, mapped);
    view.DrawToWindowAt(this, PaintBox->Left(), PaintBox->Top());
    if (readout) UpdateReadout();
}

void TFormOpenRadiance::FormMouseMove(TObject*, TShiftState, int x, int y) {
    pointerX = x - PaintBox->Left();
    pointerY = y - PaintBox->Top();
    UpdateReadout();
}

void TFormOpenRadiance::UpdateReadout() {
    // Reads the copy before exposure is applied, so the numbers stay the same as the track bar
    // moves. Pointer (102, 60) with offset (0, 50) reads pixel (102, 10).
    const TPixelF4 p = preview.GetPixel(pointerX - offsetX, pointerY - offsetY);
    StatusBar->SetSimpleText("RGB = ( " + RealToShortString(p.red, 3) + ", " + RealToShortString(p.green, 3) + ", " +
                             RealToShortString(p.blue, 3) + " )");
}

bool AskRadianceExposure(const CImageF4& image, double* exposure) {
    *exposure = 1.0;
    TFormOpenRadiance* form = FormOpenRadiance;
    if (!form) return true;
    form->SetImage(image);
    // On cancel the caller's exposure has already been set to 1.
    if (form->ShowModal() != mrOk) return false;
    *exposure = form->GetExposure();
    return true;
}

}  // namespace tavu
