/*
 * Reduces the whole active 32-bit layer to a chosen number of colours. It replaces the base
 * class's Execute with its own sequence: ask for the number, check the document again, ask for the
 * memory, save an undo step, filter, then refresh what depends on the layer. There is no preview,
 * so nothing needs undoing when the user cancels.
 */
#include "filter_dialogs/form_filter_reduction.h"

#include "document/document_busy.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/undo_snapshot_weight.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filters/color_reduction.h"
#include "image/progress.h"
#include "image/progress_display.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_up_down.h"

namespace tavu {

using namespace platform;

TFormFilterReduction* FormFilterReduction = nullptr;

TFormFilterReduction::TFormFilterReduction()
    : TFilterDialog("TFormFilterReduction", "Filter (Color Reduction)", TFilterPreviewMode::None) {
    FormFilterReduction = this;
    SetClientSize(216, 68);
    LabelColor = new TLabel(this, "LabelColor");
    LabelColor->SetBounds(8, 12, 40, 13);
    // The drop-down style allows typing, so numbers outside the short list can be entered too.
    ComboBoxColor = new TComboBox(this, "ComboBoxColor", TComboBoxStyle::DropDown);
    // Clear of its label in either language.
    ComboBoxColor->SetBounds(80, 8, 80, 21);
    UpDown = new TUpDown(this, "UpDown");
    UpDown->SetBounds(160, 8, 16, 21);
    UpDown->SetMin(2);
    UpDown->SetMax(256);
    BitBtnOk = new TBitBtn(this, "BitBtnOk", TBitBtnKind::OK);
    BitBtnOk->SetBounds(52, 38, 75, 25);
    BitBtnCancel = new TBitBtn(this, "BitBtnCancel", TBitBtnKind::Cancel);
    BitBtnCancel->SetBounds(134, 38, 75, 25);
    okButton = BitBtnOk;
    ApplyFormTexts(this, kFormFilterReductionTexts, kFormFilterReductionTextCount);
    // The association comes after the texts, so the combo already has its list and text when the
    // up-down's position is set.
    UpDown->SetAssociate(ComboBoxColor);
    UpDown->SetPosition(256);
}

void TFormFilterReduction::Execute() {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document) return;
    if (ShowModal() != mrOk) return;
    // The active child is fetched anew because the pointer from before the modal dialog may no
    // longer be the current one.
    child = FilterActiveChild();
    CMangaLayer* layer = child && child->document ? child->document->GetActiveLayer() : nullptr;
    if (!layer || layer->kind != CMangaLayer::kKind32 || IsDocumentBusy()) return;
    // The undo step holds the whole layer; the colours change where the pixels are, making no tile.
    // The progress window made as it first shows stays.
    CGrowthCourse course;
    course.Take(TMemoryUse{LayerSnapshotBytes(*layer)});
    course.Take(TMemoryUse{ProgressFirstShowBytes()});
    course.Hold(TMemoryUse{ReduceColorsWorkBytes(FilterGridOfLayer(*layer))});
    // A refusal leaves here before the undo push and the filter, so the layer and the undo list
    // stay as they were.
    if (!AllowDocumentGrowth(*child->document, course)) return;
    {
        // The inner block ends the progress scope before the previews and the canvas are
        // refreshed.
        CProgressScope progress(false);
        // Must come before RunApply, which overwrites the tiles the undo step has to keep.
        child->undo.PushLayer(layer, child->document->GetActiveLayerIndex(), UndoCaption());
        // The empty target is harmless because RunApply ignores it: the reduction covers the full
        // layer whatever is selected.
        RunApply(TFilterTarget(), *layer);
    }
    layer->UpdatePreviews();
    // The undo step holds the change: a close asks to save it like any other edit.
    child->document->SetModified();
    child->RedrawCanvas();
    const TFilterDialogHost& host = FilterDialogHost();
    // The callback is optional, so it is tested before use.
    if (host.applyEventFlags) host.applyEventFlags(kEventLayerList | kEventNaviLayout);
}

// The up-down's limits keep the number of colours between 2 and 256.
void TFormFilterReduction::RunApply(const TFilterTarget&, CMangaLayer& layer) {
    ReduceColorsTiles32(&layer.tiles32, UpDown->Position(), GetProgramProgress());
}

}  // namespace tavu
