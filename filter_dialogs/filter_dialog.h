// The protocol every filter dialog follows. The entry (Execute) switches the active canvas into
// filter-preview mode, lets the dialog prepare its controls, shows it modally and, on OK, applies
// the filter to the active layer inside one undo step under the progress window; then it leaves
// preview mode and redraws the canvas. UpdatePreview re-renders the preview from an unfiltered copy
// of the visible part of the layer, so previews never pile up; Apply runs the kernel on the layer's
// own tiles inside the selection.
//
// A filter says which layer kinds it handles, how it previews (on the canvas, in a sample of its
// own while the canvas only holds the unfiltered copy, or not at all) and runs its kernel on a
// target; the rest is here. Dialogs that pace their previews take TPreviewPacer: a change records
// the time, and a timer renders once the setting has rested.
#pragma once

#include <cstdint>
#include <string>

#include "document/effect_growth.h"
#include "filters/filter_work.h"
#include "platform/forms_form.h"
#include "support/filter_target.h"

namespace tavu {

class CMangaLayer;
class CMangaView;
class TMDIChild;

enum class TFilterPreviewMode : uint8_t {
    Canvas,     // renders into the canvas's preview copy
    OwnSample,  // preview mode on, but the effect shows only in the dialog's own sample
    None,       // no preview mode at all
};

class TFilterDialog : public platform::TForm {
public:
    // The form's class name, the undo step's caption ("Filter (Gauss)") and the preview mode.
    TFilterDialog(std::string className, std::string undoCaption, TFilterPreviewMode mode);
    ~TFilterDialog() override;

    // The entry: nothing without an active document window.
    virtual void Execute();
    void UpdatePreview();
    virtual void Apply();

    // Raised while the dialog sets its own controls: change handlers then do nothing.
    bool updating = false;
    const std::string& UndoCaption() const { return undoCaption_; }

protected:
    // Layer kinds (0 1-bit, 1 8-bit, 2 32-bit) the kernel handles.
    virtual bool Handles(uint8_t kind) const = 0;
    // Step 3 of the entry, between switching preview mode on and showing the dialog.
    virtual void Prepare(TMDIChild*) {}
    // The preview's target: by default the visible part of the layer at the preview level with the
    // selection's mask at that level.
    virtual void PreviewArea(TMDIChild* child, TFilterTarget* target);
    // The kernel on the view's preview grid of the layer's depth (scale: the preview level's).
    virtual void RunPreview(const TFilterTarget& target, CMangaView& view, uint8_t kind, double scale) = 0;
    // The kernel on the layer's own grid.
    virtual void RunApply(const TFilterTarget& target, CMangaLayer& layer) = 0;
    // What RunApply of the target holds on the layer, weighed before anything changes
    // (document/effect_growth.h): by default the undo step of the target's rectangle alone, for a
    // kernel that changes the pixels of the tiles the layer holds where they are.
    virtual TLayerEffect ApplyEffect(const TFilterTarget& target, const CMangaLayer& layer);
    // The default effect of a kernel that maps the levels of an 8-bit layer through the table
    // (colour layers keep their tiles): a table that lifts 0 makes the tiles the layer has not.
    TLayerEffect LevelTableEffect(const TFilterTarget& target, const CMangaLayer& layer, const uint8_t* table8);
    // What RunPreview of the target holds beside the preview grid, at the most any setting of the
    // dialog asks (filters/filter_work.h); the preview is weighed once, as the dialog opens.
    virtual int64_t PreviewWork(const TFilterTarget&, const TFilterGrid&) { return 0; }
    // The dialog's common activation: the OK button takes the focus when it is enabled.
    virtual void FocusOnActivate();
    // OK and Cancel, created by the derived form.
    platform::TControl* okButton = nullptr;

private:
    // Whether the program can hold the preview the dialog is about to show: its copy of the visible
    // part of the layer and the work of its kernel. Tells the user when it cannot.
    bool AllowPreview(TMDIChild* child);

    std::string undoCaption_;
    TFilterPreviewMode mode_;
};

// The target of an application: the whole grid of the layer's depth, or the bounds of the
// selection's tiles less the layer's offset with the selection's mask; the layer's offsets.
TFilterTarget LayerFilterTarget(TMDIChild* child, CMangaLayer& layer);

// Preview pacing of the blur and mosaic dialogs: Changed() on every change; Rested() once more than
// 500 ms have passed since the last change.
struct TPreviewPacer {
    uint32_t lastChange = 0;
    void Changed();
    bool Rested() const;
};

}  // namespace tavu
