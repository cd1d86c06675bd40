// The PSD save options dialog: PackBits compression, saving with the layers combined (and then at
// which depth), layer colours forced to black or white, and halftones ignored. Made once at start and
// kept for the run; the save command and the batch PSD export show it and read its choices.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
}  // namespace platform

namespace tavu {

class CConfigFile;
class CMangaEngine;

// What the dialog needs of the program: the settings store and the active document window's
// document (null without one). Filled at start.
struct TPsdOptionHost {
    CConfigFile* config = nullptr;
    std::function<const CMangaEngine*()> activeDocument;
};
TPsdOptionHost& PsdOptionHost();

// The choices of a dialog closed with OK.
struct TPsdOptionChoices {
    bool compress = true;
    bool forceColour = false;
    bool ignoreHalftone = false;
    bool combine = true;
    // 0: 32-bit colour, 1: 8-bit grey.
    int32_t depthIndex = 0;
};

class TFormPSDOption : public platform::TForm {
public:
    TFormPSDOption();
    ~TFormPSDOption() override;

    platform::TCheckBox* CheckBoxColor;
    platform::TCheckBox* CheckBoxCompress;
    platform::TCheckBox* CheckBoxCombine;
    platform::TLabel* LabelDepth;
    platform::TComboBox* ComboBoxBpp;
    platform::TCheckBox* CheckBoxHalftone;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    // The first depth, and the combine choice kept in the settings.
    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void CheckBoxCombineClick(platform::TObject* sender);
    // With an active document: the depth list follows the combine choice (preselecting the depth
    // the document needs), and the halftone choice is offered when the document has halftones.
    void UpdateControls();
    // "PSDOptionWindow"/"LayerCombine".
    void SaveSettings();
    TPsdOptionChoices Choices() const;
};

// The dialog made at start; null before it and after the program ends.
TFormPSDOption* FormPSDOption();

}  // namespace tavu
