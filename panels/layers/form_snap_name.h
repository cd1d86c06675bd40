// The small dialog that names a snap guide before the Snap menu saves it.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TEdit;
class TLabel;
}  // namespace platform

namespace tavu {

class TFormSnapName : public platform::TForm {
public:
    TFormSnapName();
    ~TFormSnapName() override;

    platform::TLabel* Label;
    platform::TEdit* EditName;
    platform::TBitBtn* BitBtnOK;
    platform::TBitBtn* BitBtnCancel;
};

extern TFormSnapName* FormSnapName;

}  // namespace tavu
