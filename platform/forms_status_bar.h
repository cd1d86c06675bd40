// A status bar at the bottom of its parent: either one simple text (SimplePanel) or panels of fixed
// widths, the last one taking the rest.
#pragma once

#include <string>
#include <vector>

#include "platform/forms_control.h"

namespace platform {

class TStatusBar : public TControl {
public:
    TStatusBar(TWinControl* parent, std::string name);
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool simple);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    int PanelCount() const { return int(panels_.size()); }
    // Adds a panel of that width and answers its index.
    int AddPanel(int width);
    std::string PanelText(int index) const;
    void SetPanelText(int index, const std::string& text);
    // The width laid out, or more when the panel's text needs it.
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);
    // Shows the hints of menu items and controls in panel 0 (or the simple text).
    bool AutoHint() const { return autoHint_; }
    void SetAutoHint(bool autoHint) { autoHint_ = autoHint; }
    void ShowHintText(const std::string& hint);

private:
    struct Panel {
        std::string text;
        int width = 50;
    };
    bool simplePanel_ = false;
    bool autoHint_ = false;
    std::string simpleText_;
    std::vector<Panel> panels_;
};

}  // namespace platform
