// The dialog that saves the active layer's settings as one of the eight custom layer presets: the
// slot, the preset's name (OK only while it is not empty) and a line describing the layer.
#pragma once

#include <string>

#include "panels/layers/custom_layer.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TStatusBar;
}  // namespace platform

namespace tavu {

class TFormCustomLayer : public platform::TForm {
public:
    TFormCustomLayer();
    ~TFormCustomLayer() override;

    platform::TComboBox* ComboBox;
    platform::TEdit* EditName;
    platform::TStatusBar* StatusBar;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    // The layer's name, the eight slot texts, the slot chosen first and the description.
    void EditNameChange(platform::TObject* sender);
    void Prepare(const std::string& name, const std::string (&slots)[kCustomLayerCount], int32_t slot,
                 const std::string& status);
};

// The one dialog of the program, made at its first use when start-up did not make it.
TFormCustomLayer& CustomLayerForm();

}  // namespace tavu
