/*
 * Lets the user pick a noise amount, and a noise type on 32-bit layers, while judging the result
 * on a sample in the dialog. PrepareSample seeds the noise and places the sample over the layer;
 * the mouse, slider and combo handlers then change that state and call DrawPaintBox. Drawing adds
 * noise to a scratch copy, so the layer keeps its pixels until RunApply filters its own tiles.
 * RunApply reads the same slider and combo as the sample and sets no new seed.
 */
#include "filter_dialogs/form_filter_noise.h"

#include <string>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filter_dialogs/form_filter_motion.h"
#include "filters/noise.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_track_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/input_cursors.h"

namespace tavu {

using namespace platform;

// Null until the constructor stores the dialog here, so use before that has no dialog to reach.
TFormFilterNoise* FormFilterNoise = nullptr;

TFormFilterNoise::TFormFilterNoise()
    : TFilterDialog("TFormFilterNoise", "Filter (Noise)", TFilterPreviewMode::OwnSample) {
    FormFilterNoise = this;
    SetClientSize(330, 200);
    PaintBox = new TPaintBox(this, "PaintBox");
    PaintBox->SetBounds(8, 8, 150, 150);
    PaintBox->SetCursor(crHandPoint);
    LabelStrength = new TLabel(this, "LabelStrength");
    LabelStrength->SetBounds(170, 8, 60, 13);
    TrackBar = new TTrackBar(this, "TrackBar");
    TrackBar->SetBounds(166, 26, 130, 28);
    TrackBar->SetMin(1);
    TrackBar->SetMax(512);
    TrackBar->SetFrequency(16);
    // The OnChange handler is attached further down, so this call does not write LabelValue. Its
    // first text comes from the form texts and has to agree with this 32.
    TrackBar->SetPosition(32);
    LabelValue = new TLabel(this, "LabelValue");
    LabelValue->SetBounds(300, 32, 28, 13);
    ComboBox = new TComboBox(this, "ComboBox");
    ComboBox->SetBounds(170, 70, 150, 21);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(166, 166, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(248, 166, 75, 25);
    okButton = BitBtnOk;
    // The combo's two items come from the text table, so the texts must be applied before an index
    // can be selected.
    ApplyFormTexts(this, kFormFilterNoiseTexts, kFormFilterNoiseTextCount);
    ComboBox->SetItemIndex(0);
    // The sample has the paint box's size, 150 x 150, so mouse coordinates can be used as sample
    // pixels without scaling.
    sample.Resize(PaintBox->Width(), PaintBox->Height());
    PaintBox->OnPaint = [this](TObject*) { DrawPaintBox(true); };
    // The press stores the starting point; without it the first move would be measured from a
    // stale position and the sample would jump.
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        mouseX = x;
        mouseY = y;
    };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (shift & ssLeft) {
            // The origin moves by the step since the last event: a drag from (40, 40) to (45, 38)
            // adds 5 to originX and takes 2 from originY.
            originX += x - mouseX;
            originY += y - mouseY;
            // While dragging, the bare layer is drawn without running the filter; the release
            // handler draws the noise again.
            DrawPaintBox(false);
        }
        // Stored after each move, with or without the button, so the next difference covers one
        // step and not the whole drag.
        mouseX = x;
        mouseY = y;
    };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { DrawPaintBox(true); };
    TrackBar->OnChange = [this](TObject*) {
        LabelValue->SetCaption(std::to_string(TrackBar->Position()));
        DrawPaintBox(true);
    };
    ComboBox->OnChange = [this](TObject*) { DrawPaintBox(true); };
}

void TFormFilterNoise::PrepareSample(TMDIChild* child) {
    SetNoiseSeed(int32_t(FilterClockMs()));
    CMangaLayer* layer = child->document->GetActiveLayer();
    // The noise type is passed to the 32-bit filter alone, so the combo is disabled for other
    // kinds and when there is no layer.
    ComboBox->SetEnabled(layer && layer->kind == CMangaLayer::kKind32);
    int32_t x = 0, y = 0;
    SampleCentre(child, &x, &y);
    // Puts the chosen layer pixel in the middle of the sample: with a width of 150 and x = 400,
    // originX is 75 - 400 = -325, and pixel 400 lands at 75.
    originX = sample.width / 2 - x;
    originY = sample.height / 2 - y;
}

// Redraws from scratch at each call: checkerboard, layer, outline, then the copy to the screen.
// With noise false the layer's tiles are drawn directly at the origin, with no scratch grid.
void TFormFilterNoise::DrawPaintBox(bool noise) {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document || !sample.pixels) return;
    sample.FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 8, 0, 0);
    CMangaLayer* layer = child->document->GetActiveLayer();
    TFilterTarget whole;
    whole.rect = NRECT(0, 0, sample.width, sample.height);
    TBltInfo32 over;
    over.mode = 12;
    const double amount = TrackBar->Position();
    if (layer && layer->kind == CMangaLayer::kKind32) {
        if (noise) {
            // The filter works in place, so it gets a grid holding just the visible part. This
            // keeps the layer unchanged and bounds the work by the sample's size, however large
            // the layer is.
            CImageTile32 grid;
            grid.Resize(sample.width, sample.height);
            TBltInfo32 plain;
            plain.mode = 2;
            // The origin is used up by this copy: with originX = -325, layer column 325 becomes
            // grid column 0. From here on the grid is in sample coordinates, hence the blit at (0,
            // 0) below.
            BltTileRect32ToTile32(&grid, plain, originX, originY, &layer->tiles32, 0, 0, layer->GetWidth(),
                                  layer->GetHeight());
            NoiseTiles32(whole, &grid, amount, ComboBox->ItemIndex());
            BltTile32ToImage32(over, &sample, 0, 0, &grid);
        } else {
            BltTile32ToImage32(over, &sample, originX, originY, &layer->tiles32);
        }
    } else if (layer && layer->kind == CMangaLayer::kKind8) {
        if (noise) {
            CImageTile8 grid;
            grid.Resize(sample.width, sample.height);
            TBltInfo8 plain;
            plain.mode = 2;
            BltTileRect8ToTile8(&grid, plain, originX, originY, &layer->tiles8, 0, 0, layer->GetWidth(),
                                layer->GetHeight());
            NoiseTiles8(whole, &grid, amount);
            BltTile8ToImage32(over, &sample, 0, 0, &grid);
        } else {
            BltTile8ToImage32(over, &sample, originX, originY, &layer->tiles8);
        }
    } else if (layer && layer->kind == CMangaLayer::kKind1) {
        // One-bit tiles hold no colour of their own, so the colour to draw them in is given here.
        TBltInfo32 black;
        black.mode = 12;
        black.color = 0xFF000000;
        if (noise) {
            CImageTile1 grid;
            grid.Resize(sample.width, sample.height);
            TBltInfo8 plain;
            plain.mode = 2;
            BltTileRect1ToTile1(&grid, plain, originX, originY, &layer->tiles1, 0, 0, layer->GetWidth(),
                                layer->GetHeight());
            NoiseTiles1(whole, &grid, amount);
            BltTile1ToImage32(black, &sample, 0, 0, &grid);
        } else {
            BltTile1ToImage32(black, &sample, originX, originY, &layer->tiles1);
        }
    }
    // Drawn after the layer so that the layer's pixels cannot cover the frame.
    sample.DrawRectOutline(0, 0, sample.width, sample.height, 0xFF000000, 128);
    if (TCanvas* canvas = PaintBox->Canvas()) sample.BltToDC(canvas->Handle(), 0, 0);
}

void TFormFilterNoise::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    const double amount = TrackBar->Position();
    if (layer.kind == CMangaLayer::kKind32) {
        // Transparent pixels take no noise: only the present tiles need visiting.
        TFilterTarget present = target;
        present.rect.Intersect(layer.tiles32.GetTileBounds(), target.rect);
        NoiseTiles32(present, &layer.tiles32, amount, ComboBox->ItemIndex());
    } else if (layer.kind == CMangaLayer::kKind8) {
        NoiseTiles8(target, &layer.tiles8, amount);
    } else {
        // Takes whatever is neither 32-bit nor 8-bit, so Handles has to keep out kinds that have
        // no one-bit tiles.
        NoiseTiles1(target, &layer.tiles1, amount);
    }
}

// Transparent pixels of a colour layer take no noise; the levels and bits of the other depths take
// it everywhere in the rectangle, under a selection only where its mask has tiles: outside them
// the mask is 0, and nothing is written there.
TLayerEffect TFormFilterNoise::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    // For a 32-bit layer the base class's answer stands as it is; the other kinds replace two of
    // its fields.
    TLayerEffect effect = TFilterDialog::ApplyEffect(target, layer);
    if (layer.kind != CMangaLayer::kKind32) {
        effect.filled = target.rect;
        effect.coverage = target.mask;
    }
    return effect;
}

}  // namespace tavu
