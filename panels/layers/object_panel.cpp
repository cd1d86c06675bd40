#include "panels/layers/object_panel.h"

#include "panels/layers/form_object.h"
#include "panels/layers/form_object_filler.h"

namespace tavu {

void ApplyObjectPanelFlags(uint32_t flags) {
    if (FormObject) {
        if (flags & 0x80) FormObject->FormResize(FormObject);
        else if (flags & 0x2) FormObject->UpdateView();
    }
    if (FormObjectFiller) {
        if (flags & 0x8000) FormObjectFiller->FormResize(FormObjectFiller);
        else if (flags & 0x4000) FormObjectFiller->DrawList();
    }
}

void TrackObjectPanelPointer() {
    if (FormObject) FormObject->TrackPointerLeave();
}

void ResetObjectPanelPosition() {
    if (FormObject) FormObject->PlaceDefault();
    if (FormObjectFiller) FormObjectFiller->PlaceAboveObjectWindow();
}

void SaveObjectPanel() {
    if (FormObject) FormObject->SaveSettings();
    if (FormObjectFiller) FormObjectFiller->SaveSettings();
}

bool ToggleObjectPanel() {
    if (!FormObject) return false;
    FormObject->SetVisible(!FormObject->Visible());
    FormObject->visibleFlag = FormObject->Visible();
    if (FormObject->Visible()) FormObject->FormResize(FormObject);
    return FormObject->Visible();
}

}  // namespace tavu
