// The version window of the Help menu: the program's version and the user's language as the
// system names it.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TEdit;
class TImage;
class TLabel;
class TStatusBar;
}  // namespace platform

namespace tavu {

// The version the about box and the scanner identity show.
constexpr const char* kProgramVersionText = "1.00";

class TAboutBox : public platform::TForm {
public:
    platform::TImage* Image;
    platform::TLabel* LabelLanguage;
    platform::TEdit* EditLanguage;
    platform::TEdit* EditCode;
    platform::TBitBtn* BitBtnOk;
    platform::TStatusBar* StatusBar;

    TAboutBox();
    // Fills the two language boxes from the user's locale.
    void FormActivate(platform::TObject* sender);
};

}  // namespace tavu
