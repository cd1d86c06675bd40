#include "widgets/tool_window.h"

#include <utility>

#include "widgets/tool_window_placement.h"

namespace tavu {

using namespace platform;

TToolWindow::TToolWindow(std::string className, TBorderStyle border, std::string section, bool sized)
    : TForm(std::move(className), TFormStyle::StayOnTop, border),
      section_(std::move(section)),
      sized_(sized) {
    OnClose = [this](TObject*, TCloseAction& action) {
        visibleFlag = false;
        action = TCloseAction::Hide;
    };
}

void TToolWindow::ForwardKeys(const TToolWindowRoutes& routes) {
    auto down = routes.keyDown, up = routes.keyUp;
    OnKeyDown = [down](TObject*, uint16_t& key, TShiftState shift) {
        if (down) down(key, shift);
    };
    OnKeyUp = [up](TObject*, uint16_t& key, TShiftState shift) {
        if (up) up(key, shift);
    };
}

void TToolWindow::ForwardWheel(const TToolWindowRoutes& routes) {
    auto wheel = routes.wheel;
    OnMouseWheelDown = [wheel](TObject*, TShiftState shift, TPoint pos, bool& handled) {
        if (wheel) wheel(true, shift, pos, handled);
    };
    OnMouseWheelUp = [wheel](TObject*, TShiftState shift, TPoint pos, bool& handled) {
        if (wheel) wheel(false, shift, pos, handled);
    };
}

bool TToolWindow::RestorePlacement(const CConfigFile* config) {
    return LoadToolWindowPlacement(config, section_, this, sized_, &visibleFlag);
}

void TToolWindow::StorePlacement(CConfigFile* config) const {
    SaveToolWindowPlacement(config, section_, this, sized_, visibleFlag);
}

void TToolWindow::ShowPlaced() {
    ShowToolWindow(this, &visibleFlag);
}

}  // namespace tavu
