/*
 * Adjusts levels with a drawn histogram, an input slider of three thumbs and an output slider of
 * two. Prepare counts the active layer's pixels and resets the thumbs. The form passes mouse
 * events to both sliders itself, and Follow then recentres the middle thumb if needed, rewrites
 * the figures, redraws and asks for a preview, in that order. GetParams turns thumb positions into
 * filter parameters; RunPreview, RunApply and ApplyEffect all start from it, so they agree.
 */
#include "filter_dialogs/form_filter_level.h"

#include <cmath>
#include <cstdio>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filter_dialogs/thumb_picture.h"
#include "filters/histogram_draw.h"
#include "image/histogram_count.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "support/message_catalogue.h"
#include "view/manga_view.h"

namespace tavu {

using namespace platform;

TFormFilterLevel* FormFilterLevel = nullptr;

namespace {

constexpr int32_t kGammaMessage = 211;

}  // namespace

void ShowFilterLevelDialog(int32_t preset) {
    if (!FormFilterLevel) return;
    // Stored before Execute because Prepare reads it; a negative value leaves the histogram choice
    // as it was.
    FormFilterLevel->preset = preset;
    FormFilterLevel->Execute();
}

TFormFilterLevel::TFormFilterLevel() : TFilterDialog("TFormFilterLevel", "Filter (Level)", TFilterPreviewMode::Canvas) {
    FormFilterLevel = this;
    // The drawn histogram and sliders start clear of the longest label of either language.
    SetClientSize(426, 194);
    LabelHistogram = new TLabel(this, "LabelHistogram");
    LabelHistogram->SetBounds(316, 8, 100, 13);
    ComboBoxHist = new TComboBox(this, "ComboBoxHist");
    ComboBoxHist->SetBounds(316, 26, 100, 21);
    LabelInput = new TLabel(this, "LabelInput");
    LabelInput->SetBounds(8, 112, 30, 13);
    LabelOutput = new TLabel(this, "LabelOutput");
    LabelOutput->SetBounds(8, 140, 30, 13);
    LabelGamma = new TLabel(this, "LabelGamma");
    LabelGamma->SetBounds(316, 60, 100, 13);
    const auto edit = [this](const char* name, int x, int y) {
        TEdit* e = new TEdit(this, name);
        e->SetBounds(x, y, 40, 21);
        // The boxes just show the thumb values; being disabled, they take no typing.
        e->SetEnabled(false);
        return e;
    };
    EditLow = edit("EditLow", kSliderX, 164);
    EditMid = edit("EditMid", kSliderX + 108, 164);
    EditHigh = edit("EditHigh", kSliderX + 216, 164);
    EditLow2 = edit("EditLow2", 316, 108);
    EditHigh2 = edit("EditHigh2", 364, 108);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(342, 136, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(342, 164, 75, 25);
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterLevelTexts, kFormFilterLevelTextCount);
    ComboBoxHist->SetItemIndex(0);

    const CImage32 thumb = MakeThumbPicture();
    // One bin per byte value. The first histogram holds the combined or eight-bit counts, the next
    // three red, green and blue.
    for (auto& h : histograms) h.assign(256, 0);
    inputSlider.SetBounds(kSliderX, kInputY, 256, 21);
    // A width of 256 pixels for the values 0 to 255 lines each level up with its column in the
    // histogram, which has the same width and left edge.
    inputSlider.SetRange(0, 255);
    for (double v : {0.0, 128.0, 255.0}) {
        inputSlider.AddThumb(v);
        inputSlider.AddThumbImage(thumb, 2);
    }
    // The output thumbs are not kept in order, so the low output can be set above the high one.
    outputSlider.ordered = false;
    outputSlider.SetBounds(kSliderX, kOutputY, 256, 21);
    outputSlider.SetRange(0, 255);
    for (double v : {0.0, 255.0}) {
        outputSlider.AddThumb(v);
        outputSlider.AddThumbImage(thumb, 2);
    }
    // Black to white under the output thumbs.
    for (int32_t y = 0; y < outputSlider.background.height; ++y)
        for (int32_t x = 0; x < outputSlider.background.width; ++x) {
            // A width of 256 makes the grey equal to x, from 0 to 255; the lower limit of 1 avoids
            // a division by zero on a one-pixel background.
            const uint32_t g = uint32_t(x * 255 / std::max(1, outputSlider.background.width - 1));
            outputSlider.background.SetPixel(x, y, 0xFF000000u | g << 16 | g << 8 | g);
        }
    histogramView.Resize(256, 100);

    OnPaint = [this](TObject*) { DrawHistogramView(); };
    ComboBoxHist->OnChange = [this](TObject*) { DrawHistogramView(); };
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseDown(x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
    UpdateTexts();
}

void TFormFilterLevel::Prepare(TMDIChild* child) {
    ComputeHistograms(child);
    ResetControls();
    if (preset >= 0) ComboBoxHist->SetItemIndex(preset);
}

void TFormFilterLevel::ComputeHistograms(TMDIChild* child) {
    // Cleared first since the counts add up over the tiles; with no document or layer the
    // histograms stay empty.
    for (auto& h : histograms) std::fill(h.begin(), h.end(), 0);
    CMangaLayer* layer = child && child->document ? child->document->GetActiveLayer() : nullptr;
    if (!layer) return;
    if (layer->kind == CMangaLayer::kKind32) {
        for (int32_t t = 0; t < layer->tiles32.tileSlots; ++t) {
            const CImage32* tile = layer->tiles32.tiles[t];
            if (!tile) continue;
            HistogramRGBCombined(histograms[0].data(), *tile);
            HistogramRGB(histograms[1].data(), histograms[2].data(), histograms[3].data(), *tile);
        }
    } else if (layer->kind == CMangaLayer::kKind8) {
        for (int32_t t = 0; t < layer->tiles8.tileSlots; ++t)
            if (layer->tiles8.tiles[t]) Histogram8(histograms[0].data(), *layer->tiles8.tiles[t]);
    }
}

void TFormFilterLevel::ResetControls() {
    // An ordered write could be stopped by a neighbour: a high thumb left at 50 would stand in the
    // way of setting the middle to 128.
    inputSlider.SetValueUnordered(0, 0);
    inputSlider.SetValueUnordered(1, 128);
    inputSlider.SetValueUnordered(2, 255);
    outputSlider.SetValueUnordered(0, 0);
    outputSlider.SetValueUnordered(1, 255);
    UpdateTexts();
}

double TFormFilterLevel::GetGamma() const {
    // One is added to the high value so that b - a is still 1 when the low and high thumbs meet,
    // and the division below holds.
    const double a = inputSlider.GetValue(0), b = inputSlider.GetValue(2) + 1, m = inputSlider.GetValue(1);
    const double d = std::trunc((a + b) * 0.5), e = std::trunc(m);
    const double t = (m - a) / (b - a);
    // A middle within one level of the centre counts as neutral. For 0 to 255 the centre is 128,
    // so a middle of 127.5 truncates to 127 and still gives 1.0.
    if (std::fabs(d - e) <= 1) return 1.0;
    // t is the middle's share of the range, and both branches meet at 1. For 0 to 255, a middle of
    // 64 gives 0.25 x 2 = 0.5 and 192 gives (0.75 - 0.5) x 8 + 1 = 3.
    return t >= 0.5 ? (t - 0.5) * 8 + 1 : t * 2;
}

void TFormFilterLevel::UpdateTexts() {
    EditLow->SetText(std::to_string(int32_t(inputSlider.GetValue(0))));
    EditMid->SetText(std::to_string(int32_t(inputSlider.GetValue(1))));
    EditHigh->SetText(std::to_string(int32_t(inputSlider.GetValue(2))));
    EditLow2->SetText(std::to_string(int32_t(outputSlider.GetValue(0))));
    EditHigh2->SetText(std::to_string(int32_t(outputSlider.GetValue(1))));
    char gamma[32];
    std::snprintf(gamma, sizeof gamma, "%.2f", GetGamma());
    LabelGamma->SetCaption(GetMessageText(kGammaMessage) + ": " + gamma);
}

void TFormFilterLevel::KeepMiddleCentred() {
    // Moving an end recentres the middle and so drops a gamma chosen before; dragging the middle
    // itself is left alone.
    if (inputSlider.dragging && inputSlider.draggedThumb != 1) inputSlider.CentreThumb(1);
}

void TFormFilterLevel::DrawHistogramView() {
    inputSlider.Paint(this);
    outputSlider.Paint(this);
    // high is one past the last level, 256 for a thumb at 255, the same upper end that GetGamma
    // uses.
    const int32_t low = int32_t(inputSlider.GetValue(0)), high = int32_t(inputSlider.GetValue(2) + 1);
    if (ComboBoxHist->ItemIndex() == 1)
        DrawHistogramRGB(histograms[1], histograms[2], histograms[3], &histogramView, 1.0, low, high);
    else
        DrawHistogram(histograms[0], &histogramView, 1.0, 0xFF000000u, low, high);
    histogramView.DrawToWindowAt(this, kSliderX, kHistY);
}

TLevelParams TFormFilterLevel::GetParams() const {
    TLevelParams p;
    p.inputLow = int32_t(inputSlider.GetValue(0));
    p.inputMiddle = int32_t(inputSlider.GetValue(1));
    p.inputHigh = int32_t(inputSlider.GetValue(2));
    p.outputLow = int32_t(outputSlider.GetValue(0));
    p.outputHigh = int32_t(outputSlider.GetValue(1));
    p.gamma = GetGamma();
    return p;
}

void TFormFilterLevel::Follow() {
    // Must come first, since the figures, the painted slider and the preview all depend on the
    // middle thumb.
    KeepMiddleCentred();
    UpdateTexts();
    DrawHistogramView();
    UpdatePreview();
}

void TFormFilterLevel::FormMouseDown(int x, int y) {
    inputSlider.MouseDown(x, y);
    outputSlider.MouseDown(x, y);
    Follow();
}

void TFormFilterLevel::FormMouseMove(int x, int y) {
    inputSlider.MouseMove(x, y);
    outputSlider.MouseMove(x, y);
    KeepMiddleCentred();
    // Plain hovering stops here and costs no preview.
    if (inputSlider.dragging || outputSlider.dragging) Follow();
}

void TFormFilterLevel::FormMouseUp(int, int) {
    inputSlider.MouseUp();
    outputSlider.MouseUp();
    Follow();
}

void TFormFilterLevel::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double) {
    const TLevelParams p = GetParams();
    if (kind == CMangaLayer::kKind32) LevelTiles32(target, &view.previewTiles32, p, p, p);
    else LevelTiles8(target, &view.previewTiles8, p);
}

void TFormFilterLevel::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    const TLevelParams p = GetParams();
    if (layer.kind == CMangaLayer::kKind32) LevelTiles32(target, &layer.tiles32, p, p, p);
    else LevelTiles8(target, &layer.tiles8, p);
}

TLayerEffect TFormFilterLevel::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    uint8_t table[256];
    // The table has one entry per byte value and comes from the same parameters RunApply uses, so
    // the reported effect matches the change.
    BuildLevelLut(table, GetParams());
    return LevelTableEffect(target, layer, table);
}

}  // namespace tavu
