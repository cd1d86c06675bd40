/*
 * Reduces a layer to a chosen number of levels, with a live preview on the canvas. The edit field
 * and its arrows both lead to UpdatePreview, and RunPreview and RunApply pass the same Levels() to
 * the same filter, one on the view's preview tiles and the other on the layer's own tiles.
 */
#include "filter_dialogs/form_filter_poster.h"

#include "document/manga_layer.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/posterize.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_up_down.h"
#include "view/manga_view.h"

namespace tavu {

using namespace platform;

TFormFilterPoster* FormFilterPoster = nullptr;

TFormFilterPoster::TFormFilterPoster() : TFilterDialog("TFormFilterPoster", "Filter (Poster)", TFilterPreviewMode::Canvas) {
    FormFilterPoster = this;
    SetClientSize(262, 82);
    LabelStep = new TLabel(this, "LabelStep");
    LabelStep->SetBounds(12, 14, 40, 13);
    EditStep = new TEdit(this, "EditStep");
    EditStep->SetBounds(60, 10, 60, 21);
    UpDownStep = new TUpDown(this, "UpDownStep");
    UpDownStep->SetBounds(120, 10, 16, 21);
    // These limits are the range Levels() relies on.
    UpDownStep->SetMin(2);
    UpDownStep->SetMax(256);
    UpDownStep->SetAssociate(EditStep);
    UpDownStep->SetPosition(2);
    CheckBoxPreview = new TCheckBox(this, "CheckBoxPreview");
    CheckBoxPreview->SetBounds(148, 12, 108, 17);
    CheckBoxPreview->SetChecked(true);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(40, 48, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(122, 48, 75, 25);
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterPosterTexts, kFormFilterPosterTextCount);
    // The number outlives a showing, so the preview is brought up to date as the dialog opens,
    // before any control is touched.
    OnShow = [this](TObject*) { UpdatePreview(); };
    UpDownStep->OnClick = [this](TObject*, TUDBtnType) { UpdatePreview(); };
    EditStep->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdatePreview(); };
}

// Reads the up-down's position, not the edit's text, so typed input reaches the filter through the
// association of the two controls.
int32_t TFormFilterPoster::Levels() { return UpDownStep->Position(); }

void TFormFilterPoster::FocusOnActivate() {
    EditStep->SetFocus();
    EditStep->SelectAll();
}

// The scale argument goes unused: posterising maps values and has no distance in pixels to shrink
// with the view.
void TFormFilterPoster::RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double) {
    // Kinds other than 32-bit fall to the 8-bit filter, which is right because Handles accepts
    // just two kinds.
    if (kind == CMangaLayer::kKind32) PosterTiles32(target, &view.previewTiles32, Levels());
    else PosterTiles8(target, &view.previewTiles8, Levels());
}

void TFormFilterPoster::RunApply(const TFilterTarget& target, CMangaLayer& layer) {
    if (layer.kind == CMangaLayer::kKind32) PosterTiles32(target, &layer.tiles32, Levels());
    else PosterTiles8(target, &layer.tiles8, Levels());
}

TLayerEffect TFormFilterPoster::ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer) {
    // One entry for each possible 8-bit value, so the effect can be worked out from the table
    // without filtering the layer.
    uint8_t table[256];
    BuildPosterLut(table, Levels());
    return LevelTableEffect(target, layer, table);
}

}  // namespace tavu
