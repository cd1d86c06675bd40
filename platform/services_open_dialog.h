// The open dialog as a component that a dialog of the program extends: the toolkit's file dialog with
// room below its own controls for the program's controls (the template area), and notifications when
// it is shown and whenever the file chosen in its list changes. Scripted answers
// (services_file_dialog.h) are taken as the plain dialog takes them, without showing anything.
#pragma once

#include <string>

#include "platform/forms_control.h"
#include "platform/services_file_dialog.h"

namespace platform {

class TForm;

class TOpenDialog : public TComponent, public TFileDialog {
public:
    explicit TOpenDialog(TComponent* owner, std::string name = "OpenDialog");
    ~TOpenDialog() override;

    // Shows the dialog; true when the user confirmed (fileName, files and filterIndex are then set).
    // While it runs, fileName is the file chosen in the list (Shift-JIS; a folder's name when a folder
    // is chosen, empty when nothing is chosen or the name has no Shift-JIS form).
    bool Execute() { return Execute(nullptr); }
    bool Execute(TForm* parent);
    bool Running() const { return running_; }

    // The container for the program's controls, shown below the dialog's own while it runs. Its size,
    // set with SetBounds before Execute, is the room the dialog makes; it belongs to no form, so the
    // controls on it are the creator's to delete.
    TWinControl* TemplateArea() const { return area_; }

    TNotifyEvent OnShow;
    TNotifyEvent OnSelectionChange;

protected:
    // Fire OnShow and OnSelectionChange; a dialog that extends this one does its part first.
    virtual void DoShow();
    virtual void DoSelectionChange();

private:
    TWinControl* area_ = nullptr;
    bool running_ = false;
};

}  // namespace platform
