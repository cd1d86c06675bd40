/*
 * Carries a filter from its modal dialog to the active layer, with derived dialogs supplying the
 * kernel through virtual methods. Execute weighs and opens the preview, runs the dialog, and on OK
 * calls Apply before the preview is taken down. Preview and application build separate targets:
 * the preview works on the view's copy, while Apply works on the layer and wraps the change in one
 * undo step. The active window is asked for again at each stage instead of being kept, because it
 * can vanish while the modal loop runs. Memory is weighed before either path starts its work.
 */
#include "filter_dialogs/filter_dialog.h"

#include "document/document_busy.h"
#include "document/effect_growth.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filters/lut_tiles.h"
#include "image/progress.h"
#include "image/progress_display.h"

namespace tavu {

using namespace platform;

TFilterDialog::TFilterDialog(std::string className, std::string undoCaption, TFilterPreviewMode mode)
    : TForm(std::move(className), TFormStyle::Normal, TBorderStyle::Dialog),
      undoCaption_(std::move(undoCaption)),
      mode_(mode) {
    // Most filter dialogs have no buttons in their title bar.
    SetBorderIcons(0);
    SetFormPosition(TPosition::ScreenCenter);
    // The call goes through the virtual method, so a derived dialog changes its activation by
    // overriding FocusOnActivate and leaves this handler alone.
    OnActivate = [this](TObject*) { FocusOnActivate(); };
}

TFilterDialog::~TFilterDialog() = default;

void TFilterDialog::FocusOnActivate() {
    // A null okButton casts to null and is skipped, so a form that never creates the button still
    // activates.
    if (auto* ok = dynamic_cast<TWinControl*>(okButton); ok && ok->Enabled()) ok->SetFocus();
}

void TFilterDialog::Execute() {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document) return;
    // A dialog whose preview cannot be held does not open: its filter could not be held either.
    if (mode_ != TFilterPreviewMode::None && !AllowPreview(child)) return;
    if (mode_ != TFilterPreviewMode::None) child->view.BeginFilterPreview();
    Prepare(child);
    // The window may have closed while the dialog was open.
    const auto endPreview = [this] {
        TMDIChild* shown = FilterActiveChild();
        if (!shown) return;
        if (mode_ != TFilterPreviewMode::None) shown->view.EndFilterPreview();
        shown->RedrawCanvas();
    };
    if (ShowModal() == mrOk) {
        try {
            Apply();
        } catch (...) {
            // The filter ran out of memory: the canvas leaves the preview as after Cancel, and the
            // command fails (its step is taken back by its scope).
            endPreview();
            throw;
        }
        const TFilterDialogHost& host = FilterDialogHost();
        if (host.applyEventFlags) host.applyEventFlags(kEventLayerList | kEventNaviLayout);
    }
    endPreview();
}

void TFilterDialog::PreviewArea(TMDIChild* child, TFilterTarget* target) { child->GetFilterPreviewArea(*target); }

bool TFilterDialog::AllowPreview(TMDIChild* child) {
    const CMangaView::TFilterPreviewSize size = child->view.FilterPreviewSize();
    if (size.bits == 0) return true;
    TFilterGrid grid{size.bits, size.width, size.height, 0};
    // The tile count starts at 0 and is filled in from the copied rectangle, since FilterRectSlots
    // needs the grid's dimensions first.
    grid.tiles = FilterRectSlots(grid, size.copied);
    int64_t bytes = FilterGridBytes(grid, grid.tiles);
    // Only Canvas mode runs the kernel on the copy. An OwnSample dialog is weighed for the copy
    // alone.
    if (mode_ == TFilterPreviewMode::Canvas) {
        TFilterTarget target;
        PreviewArea(child, &target);
        bytes += PreviewWork(target, grid);
    }
    return AllowPassing(bytes, "The preview");
}

TLayerEffect TFilterDialog::ApplyEffect(const TFilterTarget& target, const CMangaLayer&) {
    TLayerEffect effect;
    effect.recorded = target.rect;
    return effect;
}

TLayerEffect TFilterDialog::LevelTableEffect(const TFilterTarget& target, const CMangaLayer& layer,
                                             const uint8_t* table8) {
    // The qualified name bypasses virtual dispatch, so an ApplyEffect override can return
    // LevelTableEffect without calling itself forever.
    TLayerEffect effect = TFilterDialog::ApplyEffect(target, layer);
    if (layer.kind == CMangaLayer::kKind8) effect.filled = LutTiles8Made(target, table8);
    return effect;
}

void TFilterDialog::UpdatePreview() {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document || mode_ != TFilterPreviewMode::Canvas) return;
    // Restarting the preview puts the unfiltered pixels back before the kernel runs, so a second
    // setting is not applied on top of the first.
    child->view.BeginFilterPreview();
    CMangaLayer* layer = child->document->GetActiveLayer();
    if (layer && Handles(layer->kind)) {
        TFilterTarget target;
        PreviewArea(child, &target);
        RunPreview(target, child->view, layer->kind, child->view.previewScale);
    }
    // The redraw also happens when the layer's kind is not handled, and the canvas then shows the
    // plain copy.
    CMangaView::Redraw(&child->view, child, true, false, false);
}

TFilterTarget LayerFilterTarget(TMDIChild* child, CMangaLayer& layer) {
    TFilterTarget target;
    target.progress = GetProgramProgress();
    target.rect = NRECT(0, 0, layer.GetWidth(), layer.GetHeight());
    CMangaSelect* select = child && child->document ? child->document->GetActiveSelect() : nullptr;
    if (select && select->mask.HasTiles()) {
        const NRECT b = select->mask.GetTileBounds();
        // Selection bounds are canvas positions and the rectangle is a layer position: bounds
        // starting at x 64 on a layer moved by 7 start at 57. The mask itself is not shifted,
        // which is why the offsets travel with the target.
        target.rect = NRECT(b.x - layer.prop.ofsx, b.y - layer.prop.ofsy, b.width, b.height);
        target.mask = &select->mask;
    }
    target.offsetX = layer.prop.ofsx;
    target.offsetY = layer.prop.ofsy;
    return target;
}

void TFilterDialog::Apply() {
    TMDIChild* child = FilterActiveChild();
    if (!child || !child->document || IsDocumentBusy()) return;
    CMangaLayer* layer = child->document->GetActiveLayer();
    if (!layer || !Handles(layer->kind)) return;
    TLayerEffect effect = ApplyEffect(LayerFilterTarget(child, *layer), *layer);
    effect.packMode = child->undo.packMode;
    // A refusal has to come before BeginFilter, so that it leaves neither a changed pixel nor an
    // undo step.
    if (!AllowLayerEffect(*child->document, *layer, effect)) return;
    CProgressScope progress(false);
    CDocumentBusyScope busy;
    child->event.BeginFilter(child, undoCaption_);
    RunApply(LayerFilterTarget(child, *layer), *layer);
    child->event.EndFilter();
}

void TPreviewPacer::Changed() { lastChange = FilterClockMs(); }

// Unsigned subtraction survives the clock's wrap: a change at 4294967200 read at 300 gives 396 ms,
// not yet rested. Exactly 500 is not rested either.
bool TPreviewPacer::Rested() const { return FilterClockMs() - lastChange > 500; }

}  // namespace tavu
