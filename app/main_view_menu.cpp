// The View menu: zoom of the active document window, fixed zoom factors, mirroring and rotation of
// the view, the choice between the two display pipelines, and the switches of the settings record
// that decide what every canvas shows. The switches are read by the canvas view on its next redraw.
#include <vector>

#include "app/main_form.h"
#include "commands/output_commands.h"
#include "document_window/mdi_child.h"
#include "platform/forms_menus.h"
#include "view/view_info.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// The fixed zooms: one third and two thirds exactly, not 0.33 and 0.66.
constexpr double kZoomThird = 1.0 / 3.0;
// With the exact fraction a side of 3000 pixels shows as 2000; a factor of 0.66 would give 1980.
constexpr double kZoomTwoThirds = 2.0 / 3.0;

}  // namespace

void TMainForm::AttachViewMenu() {
    using Handler = void (TMainForm::*)(TObject*);
    // Each row pairs a menu item's name with its handler. The loop below binds them all, so a new
    // View command needs one more row here and no binding code of its own.
    const std::pair<const char*, Handler> items[] = {
        {"ViewZoomInItem", &TMainForm::ViewZoomInItemClick},
        {"ViewZoomOutItem", &TMainForm::ViewZoomOutItemClick},
        {"ViewFitWindowItem", &TMainForm::ViewFitWindowItemClick},
        {"ViewZoom100Item", &TMainForm::ViewZoom100ItemClick},
        {"ViewZoom12Item", &TMainForm::ViewZoom12ItemClick},
        {"ViewZoom25Item", &TMainForm::ViewZoom25ItemClick},
        {"ViewZoom33Item", &TMainForm::ViewZoom33ItemClick},
        {"ViewZoom50Item", &TMainForm::ViewZoom50ItemClick},
        {"ViewZoom66Item", &TMainForm::ViewZoom66ItemClick},
        {"ViewZoom100bItem", &TMainForm::ViewZoom100bItemClick},
        {"ViewZoom150Item", &TMainForm::ViewZoom150ItemClick},
        {"ViewZoom200Item", &TMainForm::ViewZoom200ItemClick},
        {"ViewZoom300Item", &TMainForm::ViewZoom300ItemClick},
        {"ViewZoomFitItem", &TMainForm::ViewZoomFitItemClick},
        {"ViewMirrorItem", &TMainForm::ViewMirrorItemClick},
        {"ViewRotEndItem", &TMainForm::ViewRotEndItemClick},
        {"ViewAllEndItem", &TMainForm::ViewAllEndItemClick},
        {"ViewOldItem", &TMainForm::ViewOldItemClick},
        {"ViewNewItem", &TMainForm::ViewNewItemClick},
        {"ViewRulerItem", &TMainForm::ViewRulerItemClick},
        {"ViewGridItem", &TMainForm::ViewGridItemClick},
        {"ViewPixelGridItem", &TMainForm::ViewPixelGridItemClick},
        {"ViewGridSetItem", &TMainForm::ViewGridSetItemClick},
        {"ViewAAItem", &TMainForm::ViewAAItemClick},
        {"ViewBrushsizeItem", &TMainForm::ViewBrushsizeItemClick},
        {"ViewCheckerItem", &TMainForm::ViewCheckerItemClick},
        {"ViewEmphasisItem", &TMainForm::ViewEmphasisItemClick},
        {"ViewLayerPreviewItem", &TMainForm::ViewLayerPreviewItemClick},
    };
    for (const auto& [name, handler] : items) {
        // The structured binding is copied into a plain local because lambdas could not capture
        // such names before C++20. The copy also keeps the handler valid after the table is gone.
        const Handler h = handler;
        Bind(name, [this, h] {
            // Asked at the moment of the click, since the state may have changed after the menu
            // opened. It covers calls that arrive through Bind; code that calls a handler directly
            // has to ask for itself.
            if (!IsCommandRefused()) (this->*h)(this);
        });
    }
}

// Greys the items that need a window, copies the switches from the settings into their check
// marks, and then enables the window items if the active view can be changed. The marks are set
// whether or not a window is open, because the settings are shared by all windows.
void TMainForm::ViewItemClick(TObject*) {
    for (const char* name : {"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem",
                             "ViewMirrorItem", "ViewRotEndItem", "ViewAllEndItem"}) {
        Item(name)->SetEnabled(false);
    }
    Item("ViewZoomFitItem")->SetChecked(system.fitZoom != 0);
    Item("ViewRulerItem")->SetChecked(system.rulerShow != 0);
    Item("ViewGridItem")->SetChecked(system.gridShow != 0);
    Item("ViewPixelGridItem")->SetChecked(system.gridZoomEnabled != 0);
    Item("ViewBrushsizeItem")->SetChecked(system.brushSizeShow != 0);
    Item("ViewEmphasisItem")->SetChecked(system.activeEmphasis != 0);
    Item("ViewCheckerItem")->SetChecked(system.checkerBG != 0);
    Item("ViewLayerPreviewItem")->SetChecked(system.layerPreview != 0);
    // The two pipeline items act as a pair on one setting: 0 checks the old one and 1 the new one.
    Item("ViewOldItem")->SetChecked(system.newView == 0);
    Item("ViewNewItem")->SetChecked(system.newView == 1);
    // Reads the mark set two lines above, so it must stay after it. The item is open while the old
    // pipeline is chosen and grey under the new one.
    Item("ViewAAItem")->SetEnabled(Item("ViewOldItem")->Checked());
    Item("ViewAAItem")->SetChecked(system.rotAA != 0);
    // The view belongs to the window, not to its layers: a document without layers zooms as well.
    // While a reported operation runs or the document is busy the view is left alone.
    TMDIChild* child = GetActiveChild();
    if (child && child->view.info && !IsCommandRefused()) {
        for (const char* name :
             {"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem", "ViewMirrorItem"}) {
            Item(name)->SetEnabled(true);
        }
        Item("ViewMirrorItem")->SetChecked(child->view.info->IsMirrored());
        // Ending the rotation needs an angle other than zero, while the item that ends everything
        // asks IsTransformed.
        Item("ViewRotEndItem")->SetEnabled(child->view.info->angle != 0);
        Item("ViewAllEndItem")->SetEnabled(child->view.info->IsTransformed());
    }
    RefreshAfterCommand();
}

// --- zoom

void TMainForm::ViewZoomInItemClick(TObject*) {
    // Without a window there is nothing to zoom, and the refresh is skipped too.
    if (TMDIChild* child = GetActiveChild()) {
        child->ZoomIn(true);
        RefreshAfterCommand();
    }
}

void TMainForm::ViewZoomOutItemClick(TObject*) {
    if (TMDIChild* child = GetActiveChild()) {
        child->ZoomOut(true);
        RefreshAfterCommand();
    }
}

void TMainForm::ViewFitWindowItemClick(TObject*) {
    if (TMDIChild* child = GetActiveChild()) child->FitToWindow();
}

// Shared by the fixed zoom items. The factor is a plain ratio, with 1.0 for full size.
void TMainForm::SetFixedZoom(double zoom) {
    TMDIChild* child = GetActiveChild();
    if (!child) return;
    child->SetZoom(zoom);
    RefreshAfterCommand();
}

void TMainForm::ViewZoom100ItemClick(TObject*) { SetFixedZoom(1.0); }
// The item's 12 stands for 12.5 percent: at 0.125 a side of 800 pixels shows as 100.
void TMainForm::ViewZoom12ItemClick(TObject*) { SetFixedZoom(0.125); }
void TMainForm::ViewZoom25ItemClick(TObject*) { SetFixedZoom(0.25); }
void TMainForm::ViewZoom33ItemClick(TObject*) { SetFixedZoom(kZoomThird); }
void TMainForm::ViewZoom50ItemClick(TObject*) { SetFixedZoom(0.5); }
void TMainForm::ViewZoom66ItemClick(TObject*) { SetFixedZoom(kZoomTwoThirds); }
// A second item for full size, with the same factor as ViewZoom100Item.
void TMainForm::ViewZoom100bItemClick(TObject*) { SetFixedZoom(1.0); }
void TMainForm::ViewZoom150ItemClick(TObject*) { SetFixedZoom(1.5); }
void TMainForm::ViewZoom200ItemClick(TObject*) { SetFixedZoom(2.0); }
void TMainForm::ViewZoom300ItemClick(TObject*) { SetFixedZoom(3.0); }

// The new check mark decides the setting. No window is zoomed here; the click just stores the
// choice.
void TMainForm::ViewZoomFitItemClick(TObject*) {
    TMenuItem* item = Item("ViewZoomFitItem");
    item->SetChecked(!item->Checked());
    system.fitZoom = item->Checked() ? 1 : 0;
    RefreshAfterCommand();
}

// --- orientation

void TMainForm::ResetViewOrientation(int32_t kind) {
    TMDIChild* child = GetActiveChild();
    if (!child) return;
    CWaitCursorScope wait;
    // Kind 0 toggles the mirroring, so a second call undoes the first. Kind 1 sets the rotation
    // back to angle 0, and any other value goes to ResetRotation.
    if (kind == 0) child->view.FlipHorizontal(child);
    else if (kind == 1) child->view.SetRotation(child, 0, 1, true);
    else child->view.ResetRotation(child);
    // The hook may be unset, hence the test. It runs after the view has changed, so that the
    // navigator is drawn from the new orientation.
    if (toolHooks.drawNavigator) toolHooks.drawNavigator();
    child->UpdateCaptionAndStatus();
    RefreshAfterCommand();
}

void TMainForm::ViewMirrorItemClick(TObject*) { ResetViewOrientation(0); }
void TMainForm::ViewRotEndItemClick(TObject*) { ResetViewOrientation(1); }
void TMainForm::ViewAllEndItemClick(TObject*) { ResetViewOrientation(2); }

// --- display priority

void TMainForm::SetViewMode(uint8_t mode) {
    // Choosing the pipeline already in use returns before the costly part, in which the caches of
    // each window are rebuilt.
    if (mode == system.newView) return;
    // With no active window there are no centres to keep, so storing the mode is enough.
    if (!GetActiveChild()) {
        system.newView = mode;
        return;
    }
    // Every window keeps the canvas point at its centre across the change of pipeline.
    struct TCentre {
        TMDIChild* child;
        double x, y;
    };
    // Two passes are needed because the mode is one setting for all windows. The centres are all
    // read under the old pipeline, then the mode changes, then each window is placed again. In a
    // single loop the windows after the first would be measured under the new mode.
    std::vector<TCentre> centres;
    for (int i = 0; i < MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
        // A child that is no document window, or has no view info, is left out of both passes.
        if (!child || !child->view.info) continue;
        TCentre c{child, 0, 0};
        child->view.GetCenterCanvasPoint(&c.x, &c.y);
        centres.push_back(c);
    }
    system.newView = mode;
    for (const TCentre& c : centres) {
        // The centre is restored before the caches are rebuilt, so they are built for the final
        // position; the layout follows last.
        c.child->view.CenterOn(c.x, c.y);
        c.child->view.RefreshViewCaches(true, 0, -1);
        c.child->FormResize(nullptr);
    }
}

void TMainForm::ViewOldItemClick(TObject*) {
    SetViewMode(0);
    RefreshAfterCommand();
}

void TMainForm::ViewNewItemClick(TObject*) {
    SetViewMode(1);
    RefreshAfterCommand();
}

// --- switches

namespace {

// The item's check mark flipped and copied into the setting.
void ToggleChecked(TMenuItem* item, uint8_t& setting) {
    // The mark leads and the setting follows: mark off gives mark on and setting 1, whatever the
    // setting held before. Code that changes one of these settings elsewhere should keep the mark
    // in step, or the next click may store the value already there.
    item->SetChecked(!item->Checked());
    setting = item->Checked() ? 1 : 0;
}

// A switch may change what the layers compose to (checker, emphasis) or the room the canvas has
// (rulers): the active window composes and lays itself out again.
void Relayout(TMDIChild* child) {
    // Callers pass GetActiveChild() unchecked. Without a window the setting has still changed, and
    // there is just nothing to lay out.
    if (!child) return;
    child->view.RefreshViewCaches(true, 0, -1);
    child->FormResize(nullptr);
}

}  // namespace

void TMainForm::ViewRulerItemClick(TObject*) {
    // Both flip on their own: the menu checks the item from the setting when it opens again.
    TMenuItem* item = Item("ViewRulerItem");
    item->SetChecked(!item->Checked());
    // Any non-zero value turns to 0, and 0 turns to 1.
    system.rulerShow = system.rulerShow ? 0 : 1;
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

void TMainForm::ViewGridItemClick(TObject*) {
    ToggleChecked(Item("ViewGridItem"), system.gridShow);
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

void TMainForm::ViewPixelGridItemClick(TObject*) {
    ToggleChecked(Item("ViewPixelGridItem"), system.gridZoomEnabled);
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

void TMainForm::ViewLayerPreviewItemClick(TObject*) {
    ToggleChecked(Item("ViewLayerPreviewItem"), system.layerPreview);
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

void TMainForm::ViewGridSetItemClick(TObject*) {
    // The grid's values are edited in a dialog of their own, so no switch flips here and Relayout
    // is not called.
    ShowGridSettings();
    RefreshAfterCommand();
}

void TMainForm::ViewAAItemClick(TObject*) {
    // The setting flips without touching the item's mark, which ViewItemClick sets from it at the
    // next opening. The brush size, checker and emphasis switches below work the same way.
    system.rotAA = system.rotAA ? 0 : 1;
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

void TMainForm::ViewBrushsizeItemClick(TObject*) {
    system.brushSizeShow = system.brushSizeShow ? 0 : 1;
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

void TMainForm::ViewCheckerItemClick(TObject*) {
    system.checkerBG = system.checkerBG ? 0 : 1;
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

void TMainForm::ViewEmphasisItemClick(TObject*) {
    system.activeEmphasis = system.activeEmphasis ? 0 : 1;
    // Runs after the flip, because the rebuilt caches have to see the new value. The switches
    // above keep the same order.
    Relayout(GetActiveChild());
    RefreshAfterCommand();
}

}  // namespace tavu
