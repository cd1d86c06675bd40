/*
 * Carries a tool window's frame and shown flag between a form and its section of the settings
 * store, and shows forms that take a default place. Loading reads the keys that saving writes.
 * What is saved as visible is the caller's flag, not the form's own state at that moment.
 */
#include "widgets/tool_window_placement.h"

#include <algorithm>

#include "platform/forms_form.h"
#include "platform/services_screen.h"
#include "support/config_file.h"

namespace tavu {

bool LoadToolWindowPlacement(const CConfigFile* config, const std::string& section, platform::TForm* form,
                             bool sized, bool* visibleFlag) {
    int32_t left = 0;
    if (!config || !config->GetNum(section, "Left", left)) return false;
    *visibleFlag = true;
    int32_t top = form->Top(), width = form->Width(), height = form->Height();
    config->GetNum(section, "Top", top);
    // The stored size is the outer one, frame included; a window whose size is not kept is moved.
    bool hasSize = false;
    if (sized) {
        hasSize = config->GetNum(section, "Width", width);
        // GetNum stands before the ||, so Height is read even when Width was found; the other
        // order would skip it.
        hasSize = config->GetNum(section, "Height", height) || hasSize;
    }
    if (hasSize)
        form->SetFrameBounds(left, top, width, height);
    else
        form->SetBounds(left, top, form->Width(), form->Height());
    bool visible = true;
    // The flag is already true here, so a section without Visible shows the window.
    if (config->GetBool(section, "Visible", visible)) *visibleFlag = visible;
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
    using namespace platform;
    const int x0 = GetSystemMetrics(SM_XVIRTUALSCREEN), y0 = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (w > 0 && h > 0) {
        // With screens from 0 to 1920, a form 300 wide at 1800 goes to 1620. The outer max wins
        // for a form wider than the screens, which keeps its left edge in view.
        const int left = std::max(x0, std::min(form->Left(), x0 + w - form->Width()));
        const int top = std::max(y0, std::min(form->Top(), y0 + h - form->Height()));
        if (left != form->Left() || top != form->Top()) form->SetBounds(left, top, form->Width(), form->Height());
    }
    *visibleFlag = true;
    if (!form->Visible()) form->Show();
}

}  // namespace tavu

namespace tavu {

platform::TForm* ShownForm(const char* className) {
    platform::TForm* form = platform::FindFormByClass(className);
    return form && form->Visible() ? form : nullptr;
}

}  // namespace tavu
