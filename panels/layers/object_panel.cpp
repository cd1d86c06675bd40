/*
 * Passes the main window's requests on to the object window and the fill window, each reached
 * through a global form pointer and skipped while that is null.
 */
#include "panels/layers/object_panel.h"

#include "document/event_flags.h"
#include "panels/layers/form_object.h"
#include "panels/layers/form_object_filler.h"
#include "platform/paint_scope.h"

namespace tavu {

// For each window a layout request outranks a list request, so at most one of the two calls is
// made. The two windows are handled independently.
void ApplyObjectPanelFlags(uint32_t flags) {
    if (FormObject) {
        if (flags & kEventObjectLayout)
            FormObject->FormResize(FormObject);
        else if (flags & kEventObjectList)
            FormObject->UpdateView();
    }
    if (FormObjectFiller) {
        if (flags & kEventFillerLayout)
            FormObjectFiller->FormResize(FormObjectFiller);
        else if (flags & kEventFillerList)
            FormObjectFiller->DrawList();
    }
}

void TrackObjectPanelPointer() {
    if (FormObject) platform::ShowOnly([] { FormObject->TrackPointerLeave(); });
}

void ResetObjectPanelPosition() {
    if (FormObject) FormObject->PlaceDefault();
    if (FormObjectFiller) FormObjectFiller->PlaceAboveObjectWindow();
}

void SaveObjectPanel() {
    if (FormObject) FormObject->SaveSettings();
    if (FormObjectFiller) FormObjectFiller->SaveSettings();
}

// Answers false if the window was never made. Layout runs only on showing, and visibleFlag is kept
// equal to the real state.
bool ToggleObjectPanel() {
    if (!FormObject) return false;
    FormObject->SetVisible(!FormObject->Visible());
    FormObject->visibleFlag = FormObject->Visible();
    if (FormObject->Visible()) FormObject->FormResize(FormObject);
    return FormObject->Visible();
}

}  // namespace tavu
