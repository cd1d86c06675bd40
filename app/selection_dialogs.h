// The two small dialogs of the Select menu: the pixel count by which a selection is extended,
// shrunk or blurred (TFormSelectExtend), and the side and width of a painted selection border
// (TFormSelectBorder). Each shows the width in millimetres at the active document's resolution.
#pragma once

#include <cstdint>

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TStatusBar;
class TUpDown;
}  // namespace platform

namespace tavu {

// "( 0.04 mm )" for 1 pixel at 600 dpi; "( xx mm )" without a resolution.
std::string MillimetreText(int32_t pixels, int32_t dpi);

class TFormSelectExtend : public platform::TForm {
public:
    platform::TEdit* Edit;
    platform::TUpDown* UpDownPixel;
    platform::TLabel* Label1;
    platform::TLabel* LabelMm;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    TFormSelectExtend();
    // The width in millimetres at the resolution of the active document (dpi 0: none).
    void UpdateMmLabel(int32_t dpi);
};

class TFormSelectBorder : public platform::TForm {
public:
    platform::TComboBox* ComboBox;
    platform::TEdit* Edit;
    platform::TUpDown* UpDownPixel;
    platform::TLabel* Label1;
    platform::TLabel* LabelMm;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    TFormSelectBorder();
    void UpdateMmLabel(int32_t dpi);
};

}  // namespace tavu
