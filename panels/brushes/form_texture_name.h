// The rename dialog of a screen-tone pattern: a new file name (the extension is kept and shown
// beside it). OK is enabled only while the name is a valid file name that no file of the pattern's
// folder has yet; the status bar says why it is not.
#pragma once

#include <string>

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TEdit;
class TLabel;
class TStatusBar;
}  // namespace platform

namespace tavu {

class TFormTextureName : public platform::TForm {
public:
    TFormTextureName();
    ~TFormTextureName() override;

    platform::TEdit* EditName;
    platform::TLabel* LabelExt;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;
    // The selected pattern's full path; empty when none is selected.
    std::string patternPath;

    // Fills the dialog for a pattern and checks the name once.
    void Prepare(const std::string& base, const std::string& extension, const std::string& path);
    void CheckName();
    void EditNameKeyUp(platform::TObject* sender);
    std::string Name() const;
};

extern TFormTextureName* FormTextureName;

}  // namespace tavu
