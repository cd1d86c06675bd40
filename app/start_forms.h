// The forms of the program, each created once at start in a fixed order: the main window first (the
// application's main form), the progress window next, the tool windows and dialogs, and last the
// form that finishes the start-up. A form whose window is not part of the program yet is created as
// an empty hidden form of its class name, so the order and the registry of forms stay right.
#pragma once

#include "platform/forms_form.h"

namespace tavu {

class TMainForm;

// Never shown: its creation brings the main window back onto a monitor, restores the saved
// interface language and starts the main window's timers, once every other form exists.
class TFormLast : public platform::TForm {
public:
    TFormLast();
    void FormCreate(platform::TObject* sender);
};

// The class names in creation order (81 forms).
const char* const* StartFormNames(int* count);

// Creates every form in order; answers the main window.
TMainForm* CreateStartForms();

}  // namespace tavu
