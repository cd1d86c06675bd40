/*
 * Smears a layer along one direction, set by a strength bar and a drawn dial, and shows the result
 * in a small sample beside the controls. Mouse and track bar handlers change the origin, angle or
 * strength and redraw through DrawPaintBoxes, without the blur during a mouse drag and with it on
 * release. Separately, a timer compares angle and strength with the last previewed pair and
 * refreshes the canvas when preview is ticked. The preview and apply paths share the angle and
 * strength but work on different grids.
 */
#include "filter_dialogs/form_filter_motion.h"

#include <algorithm>
#include <cmath>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filter_dialogs/form_filter_gauss.h"
#include "filters/motion_blur.h"
#include "image/blt_info.h"
#include "image/line_aa.h"
#include "image/round_dab.h"
#include "image/safe_math.h"
#include "image/tile_blit.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_timer.h"
#include "platform/forms_track_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/input_cursors.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormFilterMotion* FormFilterMotion = nullptr;

TFormFilterMotion::TFormFilterMotion()
    : TFilterDialog("TFormFilterMotion", "Filter (MotionBlur)", TFilterPreviewMode::Canvas) {
    FormFilterMotion = this;
    SetClientSize(330, 200);
    PaintBox = new TPaintBox(this, "PaintBox");
    PaintBox->SetBounds(8, 8, 150, 150);
    PaintBox->SetCursor(crHandPoint);
    LabelDir = new TLabel(this, "LabelDir");
    LabelDir->SetBounds(170, 8, 40, 13);
    PaintBoxDir = new TPaintBox(this, "PaintBoxDir");
    PaintBoxDir->SetBounds(170, 26, 64, 64);
    LabelStrength = new TLabel(this, "LabelStrength");
    LabelStrength->SetBounds(170, 100, 40, 13);
    TrackBarStrength = new TTrackBar(this, "TrackBarStrength");
    TrackBarStrength->SetBounds(166, 116, 130, 28);
    TrackBarStrength->SetMin(1);
    TrackBarStrength->SetMax(128);
    TrackBarStrength->SetFrequency(16);
    TrackBarStrength->SetPosition(4);
    LabelStrengthValue = new TLabel(this, "LabelStrengthValue");
    LabelStrengthValue->SetBounds(300, 122, 28, 13);
    CheckBoxPreview = new TCheckBox(this, "CheckBoxPreview");
    CheckBoxPreview->SetBounds(8, 172, 110, 17);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(166, 166, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(248, 166, 75, 25);
    okButton = BitBtnOk;
    Timer = new TTimer(this, "Timer", 100);
    Timer->OnTimer = [this](TObject*) { TimerTimer(); };
    Timer->SetEnabled(true);
    ApplyFormTexts(this, kFormFilterMotionTexts, kFormFilterMotionTextCount);
    sample.Resize(PaintBox->Width(), PaintBox->Height());
    dial.Resize(PaintBoxDir->Width(), PaintBoxDir->Height());
    PaintBox->OnPaint = [this](TObject*) { DrawPaintBoxes(true); };
    // The position is recorded on every move, pressed or not, so a drag adds just the step since
    // the last event: going from x 40 to 55 moves originX from 10 to 25.
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) {
        if (shift & ssLeft) {
            originX += x - mouseX;
            originY += y - mouseY;
            DrawPaintBoxes(false);
        }
        mouseX = x;
        mouseY = y;
    };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        mouseX = x;
        mouseY = y;
    };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { DrawPaintBoxes(true); };
    // DialMouse ignores calls without ssLeft, so the press adds the flag itself and turns the dial
    // before any move arrives.
    PaintBoxDir->OnMouseDown = [this](TObject*, TMouseButton, TShiftState shift, int x, int y) {
        DialMouse(shift | ssLeft, x, y);
    };
    PaintBoxDir->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { DialMouse(shift, x, y); };
    PaintBoxDir->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { DrawPaintBoxes(true); };
    TrackBarStrength->OnChange = [this](TObject*) {
        pacer.Changed();
        DrawPaintBoxes(true);
    };
    OnShow = [this](TObject*) {
        // Each showing starts at angle 0 and strength 4, and the previewed values are set to match
        // so the timer does not render the same blur again.
        angle = previewedAngle = 0;
        TrackBarStrength->SetPosition(4);
        previewedStrength = 4;
        if (CheckBoxPreview->Checked()) UpdatePreview();
    };
}

double TFormFilterMotion::GetLength() const { return TrackBarStrength->Position(); }

// The angle is measured from the dial's centre, 32, 32 in the 64-pixel box, with y growing
// downwards: x 48, y 32 gives 0, and x 32, y 48 gives a quarter turn, pointing down. Redrawing
// without the blur spares a kernel run on each move.
void TFormFilterMotion::DialMouse(TShiftState shift, int x, int y) {
    if (!(shift & ssLeft)) return;
    pacer.Changed();
    angle = SafeAtan2(y - PaintBoxDir->Height() / 2, x - PaintBoxDir->Width() / 2);
    DrawPaintBoxes(false);
}

void SampleCentre(TMDIChild* child, int32_t* cx, int32_t* cy) {
    int32_t x = 0, y = 0;
    CMangaEngine& doc = *child->document;
    CMangaLayer* layer = doc.GetActiveLayer();
    CMangaSelect* select = doc.GetActiveSelect();
    if (select && select->mask.HasTiles()) {
        const NRECT b = select->mask.GetPixelBounds();
        // The mask lies in document coordinates and the result in layer pixels: with bounds from
        // 300, 100 wide, and a layer offset of 50, x is 300 + 50 - 50 = 300.
        x = b.x + b.width / 2 - (layer ? layer->prop.ofsx : 0);
        y = b.y + b.height / 2 - (layer ? layer->prop.ofsy : 0);
    } else if (layer) {
        // Generic because it is called on three different tile grids; the return leaves just the
        // lambda, at the first tile found row by row. Tiles are 128 pixels wide, so column 2, row
        // 1 gives 320, 192.
        const auto firstTile = [&](const auto& grid) {
            for (int32_t r = 0; r < grid.tilesDown; ++r)
                for (int32_t c = 0; c < grid.tilesAcross; ++c)
                    if (grid.GetTile(c, r)) {
                        x = c * 128 + 64;
                        y = r * 128 + 64;
                        return;
                    }
        };
        if (layer->kind == CMangaLayer::kKind32) firstTile(layer->tiles32);
        else if (layer->kind == CMangaLayer::kKind8) firstTile(layer->tiles8);
        else if (layer->kind == CMangaLayer::kKind1) firstTile(layer->tiles1);
    }
    *cx = x;
    *cy = y;
}

void TFormFilterMotion::CentreSample(TMDIChild* child) {
    int32_t x = 0, y = 0;
    SampleCentre(child, &x, &y);
    // Puts the chosen layer pixel at the sample's middle: for x 320 in the 150-pixel sample,
    // originX is 75 - 320 = -245, and 320 - 245 lands on 75.
    originX = sample.width / 2 - x;
    originY = sample.height / 2 - y;
}

// Redraws both images from scratch and copies them to their paint boxes. With blur false the layer
// is drawn straight into the sample. No layer, or one of another kind, leaves just the
// chequerboard and its outline.
void TFormFilterMotion::DrawPaintBoxes(bool blur) {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document || !sample.pixels || !dial.pixels) return;
    sample.FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 8, 0, 0);
    CMangaLayer* layer = child->document->GetActiveLayer();
    TBltInfo32 over;
    over.mode = 12;
    TFilterTarget whole;
    whole.rect = NRECT(0, 0, sample.width, sample.height);
    if (layer && layer->kind == CMangaLayer::kKind32) {
        if (blur) {
            // The kernel gets a sample-sized copy of the visible part, so it works on the sample's
            // area and not the whole layer. The result is drawn at 0, 0 because the origin was
            // already applied when copying.
            CImageTile32 copy, blurred;
            copy.Resize(sample.width, sample.height);
            blurred.Resize(sample.width, sample.height);
            TBltInfo32 plain;
            plain.mode = 2;
            BltTileRect32ToTile32(&copy, plain, originX, originY, &layer->tiles32, 0, 0, layer->GetWidth(),
                                  layer->GetHeight());
            MotionBlurKernel32(whole, copy, &blurred, GetLength(), angle);
            BltTile32ToImage32(over, &sample, 0, 0, &blurred);
        } else {
            BltTile32ToImage32(over, &sample, originX, originY, &layer->tiles32);
        }
    } else if (layer && layer->kind == CMangaLayer::kKind8) {
        if (blur) {
            CImageTile8 copy, blurred;
            copy.Resize(sample.width, sample.height);
            blurred.Resize(sample.width, sample.height);
            TBltInfo8 plain;
            plain.mode = 2;
            BltTileRect8ToTile8(&copy, plain, originX, originY, &layer->tiles8, 0, 0, layer->GetWidth(),
                                layer->GetHeight());
            MotionBlurKernel8(whole, copy, &blurred, GetLength(), angle);
            BltTile8ToImage32(over, &sample, 0, 0, &blurred);
        } else {
            BltTile8ToImage32(over, &sample, originX, originY, &layer->tiles8);
        }
    }
    sample.DrawRectOutline(0, 0, sample.width, sample.height, 0xFF000000, 128);
    if (TCanvas* canvas = PaintBox->Canvas()) sample.BltToDC(canvas->Handle(), 0, 0);
    dial.Fill(0xFFFFFFFF);
    // The line runs through the centre both ways, so opposite angles look alike. For 64 pixels r
    // is 25.6 and the centre 32.5; at angle 0 the ends truncate to x 58 and x 6, both at y 32.
    const double r = (dial.width / 2) * 0.8;
    const double cx = dial.width / 2 + 0.5, cy = dial.height / 2 + 0.5;
    TDabParam dab;
    dab.color = 0xFFA0A0A0;
    dial.DrawRoundDab(cx, cy, r + 1, &dab);
    DrawLineAA32(&dial, int32_t(cx + std::cos(angle) * r), int32_t(cy + std::sin(angle) * r),
                 int32_t(cx - std::cos(angle) * r), int32_t(cy - std::sin(angle) * r), 0xFF000000, 255);
    dial.DrawRectOutline(0, 0, dial.width, dial.height, 0xFF000000, 128);
    if (TCanvas* canvas = PaintBoxDir->Canvas()) dial.BltToDC(canvas->Handle(), 0, 0);
}

void TFormFilterMotion::TimerTimer() {
    if (!Visible()) return;
    // Set before the preview checks so the number follows the bar even with the preview off.
    LabelStrengthValue->SetCaption(std::to_string(TrackBarStrength->Position()));
    if (!CheckBoxPreview->Checked() || !pacer.Rested()) return;
    // Exact comparison of doubles works here because previewedAngle is a plain copy of angle.
    if (angle == previewedAngle && TrackBarStrength->Position() == previewedStrength) return;
    previewedAngle = angle;
    previewedStrength = TrackBarStrength->Position();
    CWaitCursorScope wait;
    UpdatePreview();
}

void TFormFilterMotion::PreviewArea(TMDIChild* child, TFilterTarget* target) { SelectionPreviewArea(child, target); }

void TFormFilterMotion::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) {
    // The length is in layer pixels and shrinks with the view, 64 at a scale of 0.5 becoming 32;
    // the angle stays, as both axes scale alike.
    if (kind == CMangaLayer::kKind32) MotionBlurTiles32(target, &view.previewTiles32, GetLength() * scale, angle);
    else MotionBlurTiles8(target, &view.previewTiles8, GetLength() * scale, angle);
}

void TFormFilterMotion::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind32) MotionBlurTiles32(target, &layer.tiles32, GetLength(), angle);
    else MotionBlurTiles8(target, &layer.tiles8, GetLength(), angle);
}

TLayerEffect TFormFilterMotion::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    TLayerEffect effect = TFilterDialog::ApplyEffect(target, layer);
    effect.filled = target.rect;
    effect.work = MotionBlurWorkBytes(target, FilterGridOfLayer(layer), GetLength(), angle, true);
    return effect;
}

// Uses the bar's maximum, 128, in place of the current strength, so the estimate does not depend
// on later moves of the bar.
int64_t TFormFilterMotion::PreviewWork(const TFilterTarget& target, const TFilterGrid& grid) {
    // The longest smear, along either axis.
    return std::max(MotionBlurWorkBytes(target, grid, TrackBarStrength->Max(), 0, true),
                    MotionBlurWorkBytes(target, grid, TrackBarStrength->Max(), 1.5707963267948966, true));
}

}  // namespace tavu
