#include "panels/layers/object_panel.h"

#include "panels/layers/form_object.h"

namespace tavu {

void ApplyObjectPanelFlags(uint32_t flags) {
    if (!FormObject) return;
    if (flags & 0x80) FormObject->FormResize(FormObject);
    else if (flags & 0x2) FormObject->UpdateView();
}

void TrackObjectPanelPointer() {
    if (FormObject) FormObject->TrackPointerLeave();
}

void ResetObjectPanelPosition() {
    if (FormObject) FormObject->PlaceDefault();
}

void SaveObjectPanel() {
    if (FormObject) FormObject->SaveSettings();
}

bool ToggleObjectPanel() {
    if (!FormObject) return false;
    FormObject->SetVisible(!FormObject->Visible());
    FormObject->visibleFlag = FormObject->Visible();
    if (FormObject->Visible()) FormObject->FormResize(FormObject);
    return FormObject->Visible();
}

}  // namespace tavu
