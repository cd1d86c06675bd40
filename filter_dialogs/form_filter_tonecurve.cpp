/*
 * Lets the user bend tone curves with the mouse and runs a layer's tiles through the lookup tables
 * those curves give. Mouse handlers turn form positions into curve coordinates, hand them to the
 * curve editor, which keeps the drag, and redraw the editor image; releasing the button also
 * refreshes the filter preview. A 32-bit layer is filtered with curves 1 to 3 and other kinds with
 * curve 0, so an edit of curve 0 has to be copied into the other three before a 32-bit layer is
 * processed. Preview and apply read the same tables and differ in the tiles they write.
 */
#include "filter_dialogs/form_filter_tonecurve.h"

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/curve_tiles.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/input_cursors.h"
#include "view/manga_view.h"

namespace tavu {

using namespace platform;

TFormFilterTonecurve* FormFilterTonecurve = nullptr;

namespace {

// The form's point in curve coordinates: y grows upward from the editor's lower-left corner.
double CurveX(int x) { return x - TFormFilterTonecurve::kViewX; }
// The editor image is 256 pixels high from form y 4: its top row gives 4 - 4 + 255 = 255, its
// bottom row, y 259, gives 0.
double CurveY(int y) { return TFormFilterTonecurve::kViewY - y + 255; }

}  // namespace

TFormFilterTonecurve::TFormFilterTonecurve()
    : TFilterDialog("TFormFilterTonecurve", "Filter (Tonecurve)", TFilterPreviewMode::Canvas) {
    FormFilterTonecurve = this;
    SetClientSize(379, 283);
    LabelEdit = new TLabel(this, "LabelEdit");
    LabelEdit->SetBounds(268, 8, 100, 13);
    ComboBoxCh = new TComboBox(this, "ComboBoxCh");
    ComboBoxCh->SetBounds(268, 26, 100, 21);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(292, 200, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(292, 232, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterTonecurveTexts, kFormFilterTonecurveTextCount);
    ComboBoxCh->SetItemIndex(0);
    editorImage.Resize(256, 256);
    OnPaint = [this](TObject*) { DrawCurve(); };
    OnResize = [this](TObject*) { DrawCurve(); };
    ComboBoxCh->OnSelect = [this](TObject*) {
        // The channel indexes curve.curves, so a negative index, as a combo box without a
        // selection gives, falls back to 0.
        curve.channel = std::max(0, ComboBoxCh->ItemIndex());
        DrawCurve();
    };
    OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) { FormMouseDown(b, x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
}

void TFormFilterTonecurve::Prepare(TMDIChild* child) {
    curve.Reset();
    ComboBoxCh->SetItemIndex(0);
    CMangaLayer* layer = child->document ? child->document->GetActiveLayer() : nullptr;
    // False also when there is no document or no active layer, which leaves the channel choice
    // disabled.
    const bool colour = layer && layer->kind == CMangaLayer::kKind32;
    ComboBoxCh->SetEnabled(colour);
    LabelEdit->SetEnabled(colour);
}

void TFormFilterTonecurve::DrawCurve() {
    curve.Draw(&editorImage);
    editorImage.DrawToWindowAt(this, kViewX, kViewY);
}

// Returns at once while R, G or B is being edited, so those curves keep their own shapes; the next
// button release with channel 0 chosen overwrites all three.
void TFormFilterTonecurve::SyncMasterCurve() {
    if (curve.channel != 0) return;
    for (int i = 1; i < 4; ++i) curve.curves[i] = curve.curves[0];
}

void TFormFilterTonecurve::FormMouseDown(TMouseButton button, int x, int y) {
    leftHeld = button == mbLeft;
    curve.MouseDown(CurveX(x), CurveY(y), button == mbLeft ? 0 : 1);
    DrawCurve();
}

void TFormFilterTonecurve::FormMouseMove(int x, int y) {
    curve.MouseMove(CurveX(x), CurveY(y));
    DrawCurve();
    const CToneCurveData& edited = curve.curves[curve.channel];
    int32_t point = 0, segment = 0;
    double t = 0;
    // Points are tested before the curve, so where both are hit the point's cursor wins.
    if (edited.HitPoint(CurveX(x), CurveY(y), &point)) SetCursor(crSizeAll);
    else if (edited.HitCurve(CurveX(x), CurveY(y), &segment, &t)) SetCursor(crCross);
    else SetCursor(crDefault);
    // Keeps the channel curves in step during a left drag; no filter preview is drawn until the
    // button is released.
    if (leftHeld) SyncMasterCurve();
    StatusBar->SetSimpleText("");
}

void TFormFilterTonecurve::FormMouseUp(int, int) {
    leftHeld = false;
    curve.MouseUp();
    // The copy must come before UpdatePreview: a 32-bit preview reads curves 1 to 3 and would
    // otherwise miss the last change to curve 0.
    SyncMasterCurve();
    DrawCurve();
    UpdatePreview();
}

void TFormFilterTonecurve::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double) {
    if (kind == CMangaLayer::kKind32)
        CurveTiles32(target, &view.previewTiles32, curve.curves[1].GetTable(), curve.curves[2].GetTable(),
                     curve.curves[3].GetTable());
    else
        CurveTiles8(target, &view.previewTiles8, curve.curves[0].GetTable());
}

void TFormFilterTonecurve::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind32)
        CurveTiles32(target, &layer.tiles32, curve.curves[1].GetTable(), curve.curves[2].GetTable(),
                     curve.curves[3].GetTable());
    else
        CurveTiles8(target, &layer.tiles8, curve.curves[0].GetTable());
}

TLayerEffect TFormFilterTonecurve::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    uint8_t table[256];
    BuildCurveLut(table, curve.curves[0].GetTable());
    return LevelTableEffect(target, layer, table);
}

}  // namespace tavu
