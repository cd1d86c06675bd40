// The material window: a sizeable tool window with a status bar and a menu whose one item, adding a
// material, has no command yet. It is created and destroyed with the program and nothing shows it.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TMainMenu;
class TMenuItem;
class TStatusBar;
}  // namespace platform

namespace tavu {

class TFormMaterial : public platform::TForm {
public:
    TFormMaterial();
    ~TFormMaterial() override;

    platform::TStatusBar* StatusBar;
    platform::TMainMenu* MainMenu;
    platform::TMenuItem* MaterialItem;
    platform::TMenuItem* MaterialAddItem;
};

}  // namespace tavu
