/*
 * Lets the user aim concentration lines at a focus by dragging on a small picture of the document.
 * PlaceEffect renders the thumbnail, stores its scale and sets the starting focus; DrawPaintBox
 * then places the thumbnail in the paint box, and PaintBoxMouseMove uses that place and scale to
 * turn the mouse position back into canvas pixels. Draw joins the settings common to line effects
 * with this dialog's aspect and passes them, with the focus, to the drawing routine for the
 * target's pixel format.
 */
#include "filter_dialogs/form_filter_concent.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/concent_lines.h"
#include "image/size_fit.h"
#include "platform/gdi_canvas.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_track_bar.h"
#include "platform/input_cursors.h"
#include "document_window/mdi_child.h"
#include "view/render_document.h"

namespace tavu {

using namespace platform;

TFormFilterConcent* FormFilterConcent = nullptr;

void EffectCentre(CMangaEngine& doc, double* x, double* y) {
    *x = doc.width / 2;
    *y = doc.height / 2;
    CMangaSelect* select = doc.GetActiveSelect();
    if (select && select->mask.HasTiles()) {
        // The halves are whole numbers: bounds starting at 100 with a width of 51 give 125. A
        // selection without tiles leaves the canvas middle in place.
        const NRECT b = select->mask.GetPixelBounds();
        *x = b.x + b.width / 2;
        *y = b.y + b.height / 2;
    }
}

TFormFilterConcent::TFormFilterConcent() : TLineEffectDialog("TFormFilterConcent", 621, 318, 216, 8) {
    FormFilterConcent = this;
    TrackBarAspect = AddSliderRow("LabelAspect", "TrackBarAspect", "LabelAspectValue", -100, 100, 0, &LabelAspect,
                                  &LabelAspectValue);
    // The wave count goes on the row below the amplitude and phase.
    AddWaveControls(216, NextRowTop() + 48);
    CheckBoxAADraw->SetBounds(216, 276, 145, 17);
    PaintBox = new TPaintBox(this, "PaintBox");
    PaintBox->SetBounds(8, 8, 200, 293);
    PaintBox->SetCursor(crHandPoint);
    PaintBox->OnPaint = [this](TObject*) { DrawPaintBox(); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { PaintBoxMouseMove(shift, x, y); };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { mouseReleased = true; };
    // The image has the size of the paint box and is copied to its corner, so mouse positions are
    // also image positions.
    paintImage.Resize(PaintBox->Width(), PaintBox->Height());
    ApplyFormTexts(this, kFormFilterConcentTexts, kFormFilterConcentTextCount);
}

void TFormFilterConcent::ReadParams(TConcentParam* p) {
    ReadCommon(p);
    ReadOwn(p);
}

void TFormFilterConcent::ReadOwn(TConcentParam* p) {
    p->aspect = TrackBarAspect->Position() * 0.01;
}

void TFormFilterConcent::Draw(const TLineEffectParam& settings, const TLineEffectTarget& t, const NRECT& extent,
                              double scale) {
    TConcentParam p;
    // This assignment copies the common part alone, so ReadOwn must follow to fill in the aspect.
    static_cast<TLineEffectParam&>(p) = settings;
    ReadOwn(&p);
    if (t.grid32) DrawConcentLines32(p, t.grid32, extent, scale, focusX, focusY, t.colour);
    else if (t.grid8) DrawConcentLines8(p, t.grid8, extent, scale, focusX, focusY, t.ink);
    else if (t.grid1) DrawConcentLines1(p, t.grid1, extent, scale, focusX, focusY, t.ink);
}

void TFormFilterConcent::AppendState(std::vector<int32_t>* s) {
    // The focus is not in this list; PaintBoxMouseMove asks for its preview itself.
    s->push_back(TrackBarAspect->Position());
}

void TFormFilterConcent::ResetOwnControls() {
    TrackBarAspect->SetPosition(0);
}

void TFormFilterConcent::PlaceEffect(CMangaEngine& doc) {
    NRECT fit;
    FitSizeKeepAspect(paintImage.width, paintImage.height, doc.width, doc.height, &fit);
    thumbnail.Resize(std::max(1, fit.width), std::max(1, fit.height));
    // A document 1000 wide with a thumbnail 200 wide gives 0.2. The Resize must come first because
    // the width is read from the thumbnail.
    thumbScale = doc.width > 0 ? double(thumbnail.width) / doc.width : 1.0;
    RenderDocumentImage(&doc, &thumbnail);
    EffectCentre(doc, &focusX, &focusY);
}

void TFormFilterConcent::DrawPaintBox() {
    if (!paintImage.pixels) return;
    paintImage.FillChecker(0xFFFFFFFF, 0xFFE8E8E8, 8);
    thumbX = paintImage.width / 2 - thumbnail.width / 2;
    thumbY = paintImage.height / 2 - thumbnail.height / 2;
    if (thumbnail.pixels) paintImage.CopyFrom(thumbX, thumbY, thumbnail);
    const int32_t mx = int32_t(thumbX + focusX * thumbScale), my = int32_t(thumbY + focusY * thumbScale);
    paintImage.FillRect(mx - 3, my - 3, 6, 6, 0xFFFF0000);
    paintImage.FillRect(mx - 2, my - 2, 4, 4, 0xFFFFFFFF);
    if (TCanvas* canvas = PaintBox->Canvas()) paintImage.BltToDC(canvas->Handle(), 0, 0);
}

void TFormFilterConcent::PaintBoxMouseMove(TShiftState shift, int x, int y) {
    if (!(shift & ssLeft)) return;
    // With thumbX 0 and a scale of 0.2, x = 150 gives a focus of 750. Nothing is clamped, so a
    // drag beyond the thumbnail puts the focus outside the canvas.
    focusX = (x - thumbX) / thumbScale;
    focusY = (y - thumbY) / thumbScale;
    DrawPaintBox();
    PaintBox->Invalidate();
    UpdatePreview(true);
}

}  // namespace tavu
