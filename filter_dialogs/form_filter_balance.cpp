/*
 * Lets the user shift colour balance with three sliders, each running between two opposite
 * colours. The sliders are drawn and driven by the form itself: its paint and mouse handlers pass
 * events on to them, and the edits only mirror their values. GetParams turns slider positions and
 * the mix type into a TBalanceParams, which both RunPreview and RunApply use, so the preview and
 * the final result follow the same settings.
 */
#include "filter_dialogs/form_filter_balance.h"

#include "document/manga_layer.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filter_dialogs/thumb_picture.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormFilterBalance* FormFilterBalance = nullptr;

TFormFilterBalance::TFormFilterBalance()
    : TFilterDialog("TFormFilterBalance", "Filter (Balance)", TFilterPreviewMode::Canvas) {
    FormFilterBalance = this;
    SetBorderIcons(biSystemMenu);
    SetClientSize(376, 172);
    const auto label = [this](const char* name, int x, int y) {
        TLabel* l = new TLabel(this, name);
        l->SetBounds(x, y, 50, 13);
        return l;
    };
    LabelCyan = label("LabelCyan", 8, 16);
    LabelRed = label("LabelRed", 272, 16);
    LabelMazenda = label("LabelMazenda", 8, 44);
    LabelGreen = label("LabelGreen", 272, 44);
    LabelYellow = label("LabelYellow", 8, 72);
    LabelBlue = label("LabelBlue", 272, 72);
    // Addresses of the member pointers, so that the loop can fill Edit1 to Edit3. The boxes are
    // disabled because they only display values; nothing reads them back.
    TEdit** edits[3] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new TEdit(this, "Edit" + std::to_string(i + 1));
        (*edits[i])->SetBounds(324, 12 + i * kSliderStep, 44, 21);
        (*edits[i])->SetEnabled(false);
    }
    CheckBox = new TCheckBox(this, "CheckBox");
    CheckBox->SetBounds(8, 100, 150, 17);
    ComboBoxType = new TComboBox(this, "ComboBoxType");
    ComboBoxType->SetBounds(164, 98, 100, 21);
    ButtonReset = new TButton(this, "ButtonReset");
    ButtonReset->SetBounds(272, 98, 96, 22);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(212, 126, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(293, 126, 75, 25);
    StatusBar = new TStatusBar(this, "StatusBar");
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterBalanceTexts, kFormFilterBalanceTextCount);
    ComboBoxType->SetItemIndex(0);
    const CImage32 thumb = MakeThumbPicture();
    for (int i = 0; i < 3; ++i) {
        sliders[i].SetBounds(kSliderX, kSliderTop + i * kSliderStep, 201, 21);
        // Zero in the middle means no shift, and the sign picks which of the row's two colours is
        // raised.
        sliders[i].SetRange(-255, 255);
        sliders[i].AddThumb(0);
        sliders[i].AddThumbImage(thumb, 2);
    }
    OnPaint = [this](TObject*) { PaintSliders(); };
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseDown(x, y); };
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) { FormMouseMove(x, y); };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) { FormMouseUp(x, y); };
    ButtonReset->OnClick = [this](TObject*) {
        ResetControls();
        UpdateEdits();
        UpdatePreview();
    };
    ComboBoxType->OnChange = [this](TObject*) { UpdatePreview(); };
    UpdateEdits();
}

void TFormFilterBalance::ResetControls() {
    ComboBoxType->SetItemIndex(0);
    for (CMultiTrackBar& s : sliders) s.SetValueUnordered(0, 0);
    UpdateEdits();
}

// Splits each signed value into one of two non-negative amounts. With the first slider at -40,
// cyan becomes 40 and red keeps its default; at 40 it is the other way round. The cast drops
// fractions towards zero, so 12.7 gives 12.
TBalanceParams TFormFilterBalance::GetParams() const {
    TBalanceParams p;
    const double v1 = sliders[0].GetValue(0), v2 = sliders[1].GetValue(0), v3 = sliders[2].GetValue(0);
    if (v1 > 0) p.red = int32_t(v1);
    else if (v1 < 0) p.cyan = int32_t(-v1);
    if (v2 > 0) p.green = int32_t(v2);
    else if (v2 < 0) p.magenta = int32_t(-v2);
    if (v3 > 0) p.blue = int32_t(v3);
    else if (v3 < 0) p.yellow = int32_t(-v3);
    p.mixType = ComboBoxType->ItemIndex();
    return p;
}

void TFormFilterBalance::UpdateEdits() {
    Edit1->SetText(std::to_string(int32_t(sliders[0].GetValue(0))));
    Edit2->SetText(std::to_string(int32_t(sliders[1].GetValue(0))));
    Edit3->SetText(std::to_string(int32_t(sliders[2].GetValue(0))));
}

void TFormFilterBalance::PaintSliders() {
    for (CMultiTrackBar& s : sliders) s.Paint(this);
}

void TFormFilterBalance::FormMouseDown(int x, int y) {
    for (CMultiTrackBar& s : sliders) s.MouseDown(x, y);
    PaintSliders();
}

void TFormFilterBalance::FormMouseMove(int x, int y) {
    // With the box unticked only one slider may be off zero: dragging the first while the second
    // stands at 80 sets the second back to 0. With it ticked the three values combine.
    if (!CheckBox->Checked()) {
        for (int i = 0; i < 3; ++i)
            if (sliders[i].dragging)
                for (int j = 0; j < 3; ++j)
                    if (j != i) sliders[j].SetValueUnordered(0, 0);
    }
    for (CMultiTrackBar& s : sliders) s.MouseMove(x, y);
    PaintSliders();
    UpdateEdits();
}

void TFormFilterBalance::FormMouseUp(int, int) {
    for (CMultiTrackBar& s : sliders) s.MouseUp();
    PaintSliders();
    // The preview is refreshed on release and not during the drag, where only the sliders and
    // numbers follow the mouse.
    UpdatePreview();
}

void TFormFilterBalance::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t, double) {
    CWaitCursorScope wait;
    // Writes into the view's preview tiles, so the layer's own tiles are not the destination until
    // RunApply.
    BalanceTiles32(target, &view.previewTiles32, GetParams());
}

void TFormFilterBalance::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    BalanceTiles32(target, &layer.tiles32, GetParams());
}

}  // namespace tavu
