/*
 * Keeps a tool window's position, optional size and visible flag in one section of the settings.
 * "Left" doubles as the sign that a placement was stored: loading stops without it and leaves the
 * form and the flag untouched.
 */
#include "panels/brushes/tool_window_placement.h"

#include "platform/forms_form.h"
#include "support/config_file.h"

namespace tavu {

bool LoadToolWindowPlacement(const CConfigFile* config, const std::string& section, platform::TForm* form,
                             bool sized, bool* visibleFlag) {
    int32_t left = 0;
    if (!config || !config->GetNum(section, "Left", left)) return false;
    *visibleFlag = true;
    // The form's present bounds stand in for keys that are absent.
    int32_t top = form->Top(), width = form->Width(), height = form->Height();
    config->GetNum(section, "Top", top);
    if (sized) {
        config->GetNum(section, "Width", width);
        config->GetNum(section, "Height", height);
    }
    form->SetBounds(left, top, width, height);
    bool visible = true;
    if (config->GetBool(section, "Visible", visible)) *visibleFlag = visible;
    // A stored false only skips Show; a form that is already visible is not hidden here.
    if (*visibleFlag) form->Show();
    return true;
}

void SaveToolWindowPlacement(CConfigFile* config, const std::string& section, const platform::TForm* form,
                             bool sized, bool visibleFlag) {
    if (!config) return;
    config->SetNum(section, "Left", form->Left());
    config->SetNum(section, "Top", form->Top());
    if (sized) {
        config->SetNum(section, "Width", form->Width());
        config->SetNum(section, "Height", form->Height());
    }
    config->SetBool(section, "Visible", visibleFlag);
}

void ShowToolWindow(platform::TForm* form, bool* visibleFlag) {
    *visibleFlag = true;
    if (!form->Visible()) form->Show();
}

}  // namespace tavu
