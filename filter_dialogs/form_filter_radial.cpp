/*
 * Blurs a layer around a centre that the user places on a thumbnail. PrepareThumbnail sets the
 * first centre, renders the thumbnail and fixes the scale between it and the layer. CentreMouse
 * turns mouse positions into layer pixels, and DrawPaintBox turns the centre and strength back
 * into thumbnail pixels to blur a scratch copy. RunApply uses the unscaled values on the layer
 * itself, so the stored centre must stay in layer pixels.
 */
#include "filter_dialogs/form_filter_radial.h"

#include <string>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/radial_blur.h"
#include "image/blt_info.h"
#include "image/round_dab.h"
#include "image/size_fit.h"
#include "image/tile_blit.h"
#include "platform/forms_button.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_track_bar.h"
#include "platform/gdi_canvas.h"

namespace tavu {

using namespace platform;

TFormFilterRadial* FormFilterRadial = nullptr;

TFormFilterRadial::TFormFilterRadial()
    : TFilterDialog("TFormFilterRadial", "Filter (RadialBlur)", TFilterPreviewMode::OwnSample) {
    FormFilterRadial = this;
    SetClientSize(330, 200);
    PaintBox = new TPaintBox(this, "PaintBox");
    PaintBox->SetBounds(8, 8, 150, 150);
    LabelStrength = new TLabel(this, "LabelStrength");
    LabelStrength->SetBounds(170, 8, 60, 13);
    TrackBarStrength = new TTrackBar(this, "TrackBarStrength");
    TrackBarStrength->SetBounds(166, 26, 130, 28);
    TrackBarStrength->SetMin(1);
    TrackBarStrength->SetMax(256);
    TrackBarStrength->SetFrequency(10);
    // No handler is attached yet, so the label's first number is the 25 in the form texts; a new
    // default must be changed in both places.
    TrackBarStrength->SetPosition(25);
    LabelStrengthValue = new TLabel(this, "LabelStrengthValue");
    LabelStrengthValue->SetBounds(300, 32, 28, 13);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(166, 166, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(248, 166, 75, 25);
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterRadialTexts, kFormFilterRadialTextCount);
    image.Resize(PaintBox->Width(), PaintBox->Height());
    PaintBox->OnPaint = [this](TObject*) { DrawPaintBox(); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState shift, int x, int y) {
        // Adding ssLeft makes a press with any button place the centre, while a move needs the
        // left button really held.
        CentreMouse(shift | ssLeft, x, y);
    };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { CentreMouse(shift, x, y); };
    TrackBarStrength->OnChange = [this](TObject*) {
        DrawPaintBox();
        LabelStrengthValue->SetCaption(std::to_string(TrackBarStrength->Position()));
    };
}

// Reverses the mapping in DrawPaintBox. With a scale of 0.25 and thumbX = 0, a click at x = 50
// gives centreX = 200, and drawing puts the marker back at 200 * 0.25 = 50. Points beside the
// thumbnail are not clamped and give a centre outside the layer.
void TFormFilterRadial::CentreMouse(TShiftState shift, int x, int y) {
    // The scale is a divisor below, so a scale of zero has to stop here.
    if (!(shift & ssLeft) || !(scale > 0)) return;
    centreX = int32_t((1 / scale) * (x - thumbX));
    centreY = int32_t((1 / scale) * (y - thumbY));
    DrawPaintBox();
}

void TFormFilterRadial::PrepareThumbnail(TMDIChild* child) {
    CMangaEngine& doc = *child->document;
    CMangaLayer* layer = doc.GetActiveLayer();
    // Without a layer the offsets are 0 and the centre stays in canvas coordinates.
    const int32_t ofsx = layer ? layer->prop.ofsx : 0, ofsy = layer ? layer->prop.ofsy : 0;
    CMangaSelect* select = doc.GetActiveSelect();
    // Both centres are canvas positions, so both take the layer's offset away.
    if (select && select->mask.HasTiles()) {
        // With a selection the blur starts from the middle of the mask's bounds. A mask from x =
        // 300 with width 200 and a layer offset of 100 gives 300 + 100 - 100 = 300.
        const NRECT b = select->mask.GetPixelBounds();
        centreX = b.x + b.width / 2 - ofsx;
        centreY = b.y + b.height / 2 - ofsy;
    } else {
        centreX = doc.width / 2 - ofsx;
        centreY = doc.height / 2 - ofsy;
    }
    // The centre is already set here; the thumbnail and scale need a layer's size and keep their
    // former values.
    if (!layer) return;
    NRECT fit;
    FitSizeKeepAspect(image.width, image.height, layer->GetWidth(), layer->GetHeight(), &fit);
    // Both depths are sized alike because RenderThumbnail takes both; DrawPaintBox later reads the
    // one that matches the layer's kind.
    thumb32.Resize(fit.width, fit.height);
    thumb8.Resize(fit.width, fit.height);
    layer->RenderThumbnail(&thumb32, &thumb8);
    // Centres the thumbnail in the image: a fit of 150 x 100 in 150 x 150 gives thumbX = 0 and
    // thumbY = 75 - 50 = 25.
    thumbX = image.width / 2 - fit.width / 2;
    thumbY = image.height / 2 - fit.height / 2;
    // One scale, taken from the widths, serves both axes because the fit keeps the aspect. A layer
    // of zero width gets 1.0 and avoids the division.
    scale = layer->GetWidth() > 0 ? double(fit.width) / layer->GetWidth() : 1.0;
}

void TFormFilterRadial::DrawPaintBox() {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document || !image.pixels) return;
    image.FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 8, 0, 0);
    CMangaLayer* layer = child->document->GetActiveLayer();
    // The strength is a length in layer pixels, so it shrinks with the thumbnail: 40 at a scale of
    // 0.25 blurs by 10.
    const double strength = TrackBarStrength->Position() * scale;
    const int32_t cx = int32_t(centreX * scale), cy = int32_t(centreY * scale);
    TFilterTarget whole;
    whole.rect = NRECT(0, 0, image.width, image.height);
    TBltInfo32 over;
    over.mode = 12;
    if (layer && layer->kind == CMangaLayer::kKind32 && thumb32.pixels) {
        // The blur changes its grid in place. Copying the clean thumbnail into a new grid for each
        // redraw keeps one blur from piling on the last.
        CImageTile32 grid;
        grid.Resize(thumb32.width, thumb32.height);
        TBltInfo32 plain;
        plain.mode = 2;
        BltImage32ToTile32(plain, &grid, 0, 0, &thumb32);
        // The centre is relative to the thumbnail's corner here; thumbX and thumbY come in only
        // when the grid is placed in the image.
        RadialBlurTiles32(whole, &grid, strength, cx, cy);
        BltTile32ToImage32(over, &image, thumbX, thumbY, &grid);
    } else if (layer && layer->kind == CMangaLayer::kKind8 && thumb8.pixels) {
        CImageTile8 grid;
        grid.Resize(thumb8.width, thumb8.height);
        TBltInfo8 plain;
        plain.mode = 2;
        BltImage8ToTile8(plain, &grid, 0, 0, &thumb8);
        RadialBlurTiles8(whole, &grid, strength, cx, cy);
        BltTile8ToImage32(over, &image, thumbX, thumbY, &grid);
    }
    // A black ring round a white ring round a black dot.
    const double mx = thumbX + cx, my = thumbY + cy;
    TDabParam dab;
    dab.color = 0xFF000000;
    // The order matters: each smaller dab covers the middle of the one before and leaves its rim
    // as a ring.
    image.DrawRoundDab(mx, my, 8.5, &dab);
    dab.color = 0xFFFFFFFF;
    image.DrawRoundDab(mx, my, 7.0, &dab);
    dab.color = 0xFF000000;
    image.DrawRoundDab(mx, my, 4.0, &dab);
    if (TCanvas* canvas = PaintBox->Canvas()) image.BltToDC(canvas->Handle(), 0, 0);
}

void TFormFilterRadial::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    const double strength = TrackBarStrength->Position();
    if (layer.kind == CMangaLayer::kKind32) RadialBlurTiles32(target, &layer.tiles32, strength, centreX, centreY);
    else RadialBlurTiles8(target, &layer.tiles8, strength, centreX, centreY);
}

TLayerEffect TFormFilterRadial::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    TLayerEffect effect = TFilterDialog::ApplyEffect(target, layer);
    // A blur can carry colour into pixels that were empty, so the whole target rectangle counts as
    // filled, not just the tiles present.
    effect.filled = target.rect;
    // The same strength and centre as in RunApply, since the working memory is computed from them.
    effect.work = RadialBlurWorkBytes(target, FilterGridOfLayer(layer), TrackBarStrength->Position(), centreX,
                                      centreY, true);
    return effect;
}

}  // namespace tavu
