/*
 * Runs a Gaussian blur whose preview is driven by a timer instead of directly by the slider.
 * Moving the slider just notifies the pacer; TimerUpdateTimer keeps the sigma caption current and
 * starts the preview once the pacer reports rest and the position differs from the one last shown.
 * RunPreview blurs the view's preview tiles with a sigma reduced by the view scale, while RunApply
 * uses the full sigma on the layer. ApplyEffect and PreviewWork report the area the blur fills and
 * the work it needs.
 */
#include "filter_dialogs/form_filter_gauss.h"

#include <cstdio>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/gaussian_blur_tiles32.h"
#include "filters/gaussian_blur_tiles8.h"
#include "filters/gaussian_blur_work.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_timer.h"
#include "platform/forms_track_bar.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormFilterGauss* FormFilterGauss = nullptr;

void SelectionPreviewArea(TMDIChild* child, TFilterTarget* target) {
    target->rect = child->view.GetPreviewLayerRectInSelection();
    CMangaSelect* select = child->document ? child->document->GetActiveSelect() : nullptr;
    // The mask is passed on just when the selection has tiles; otherwise the pointer is null.
    // child itself must not be null.
    target->mask = select && select->mask.HasTiles() ? child->view.previewMask : nullptr;
    child->view.GetPreviewLayerOffset(&target->offsetX, &target->offsetY);
}

TFormFilterGauss::TFormFilterGauss() : TFilterDialog("TFormFilterGauss", "Filter (Gauss)", TFilterPreviewMode::Canvas) {
    FormFilterGauss = this;
    SetClientSize(290, 100);
    LabelStrength = new TLabel(this, "LabelStrength");
    LabelStrength->SetBounds(8, 14, 52, 13);
    TrackBarValue = new TTrackBar(this, "TrackBarValue");
    // Clear of its label in either language ("Strength" as well as "強度").
    TrackBarValue->SetBounds(64, 8, 166, 28);
    TrackBarValue->SetMin(0);
    TrackBarValue->SetMax(100);
    TrackBarValue->SetFrequency(10);
    TrackBarValue->SetPosition(2);
    LabelPixel = new TLabel(this, "LabelPixel");
    LabelPixel->SetBounds(234, 14, 50, 13);
    CheckBoxPreview = new TCheckBox(this, "CheckBoxPreview");
    CheckBoxPreview->SetBounds(8, 70, 90, 17);
    CheckBoxPreview->SetChecked(true);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(124, 66, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(206, 66, 75, 25);
    okButton = BitBtnOk;
    TimerUpdate = new TTimer(this, "TimerUpdate", 100);
    TimerUpdate->OnTimer = [this](TObject* s) { TimerUpdateTimer(s); };
    TimerUpdate->SetEnabled(true);
    ApplyFormTexts(this, kFormFilterGaussTexts, kFormFilterGaussTextCount);
    TrackBarValue->OnChange = [this](TObject*) { pacer.Changed(); };
    OnShow = [this](TObject*) {
        TrackBarValue->SetPosition(2);
        // Recorded because UpdatePreview follows at once; with an older value left here, a later
        // tick would blur again for the same position.
        previewedPosition = 2;
        UpdatePreview();
    };
}

double TFormFilterGauss::GetSigma() const {
    // The added one keeps sigma above zero: position 0 gives 0.2, the starting 2 gives 0.6 and 100
    // gives 20.2.
    return (TrackBarValue->Position() + 1) * 0.2;
}

void TFormFilterGauss::TimerUpdateTimer(TObject*) {
    // The timer is started in the constructor, so ticks can arrive while the dialog is hidden.
    if (!Visible()) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", GetSigma());
    LabelPixel->SetCaption(text);
    // The caption above follows the slider even with the preview off. Once the box is ticked
    // again, a later tick catches up, as previewedPosition still holds the old value.
    if (!CheckBoxPreview->Checked()) return;
    if (!pacer.Rested() || TrackBarValue->Position() == previewedPosition) return;
    CWaitCursorScope wait;
    previewedPosition = TrackBarValue->Position();
    UpdatePreview();
}

void TFormFilterGauss::PreviewArea(TMDIChild* child, TFilterTarget* target) { SelectionPreviewArea(child, target); }

void TFormFilterGauss::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) {
    CWaitCursorScope wait;
    // The reduced copy is blurred by a reduced sigma, so the preview shows the blur at its size.
    const double sigma = GetSigma() * scale;
    if (kind == CMangaLayer::kKind32) GaussianBlurTiles32(target, view.previewTiles32, &view.previewTiles32, sigma);
    else GaussianBlurTiles8(target, view.previewTiles8, &view.previewTiles8, sigma);
}

void TFormFilterGauss::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind32) GaussianBlurTiles32(target, layer.tiles32, &layer.tiles32, GetSigma());
    else GaussianBlurTiles8(target, layer.tiles8, &layer.tiles8, GetSigma());
}

// A blur spreads into the transparent tiles of its rectangle.
TLayerEffect TFormFilterGauss::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    TLayerEffect effect = TFilterDialog::ApplyEffect(target, layer);
    effect.filled = target.rect;
    effect.workUse = GaussianBlurWorkUse(target, FilterGridOfLayer(layer), GetSigma(), true);
    return effect;
}

int64_t TFormFilterGauss::PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) {
    // Measured for the slider's maximum, (100 + 1) x 0.2 = 20.2, so the figure does not depend on
    // where the slider stands now.
    return GaussianBlurWorkBytes(target, grid, (TrackBarValue->Max() + 1) * 0.2, true);
}

}  // namespace tavu
