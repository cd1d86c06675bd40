// The binarisation settings dialog: the style by which levels become bits in 1-bit layers and,
// for the halftone style, the line count of the dot screen.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TLabel;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CMangaEngine;
class CMangaSystem;

class TFormDither : public platform::TForm {
public:
    TFormDither();

    platform::TLabel* LabelStyle;
    platform::TComboBox* ComboBoxStyle;
    platform::TLabel* LabelLine;
    platform::TComboBox* ComboBoxHalftoneLine;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    void ComboBoxStyleChange(platform::TObject* sender);
    // Brings the binarisation of the settings in line with the chosen style and the document's
    // resolution; without force nothing is rebuilt when the dot screen is already right.
    void ApplyStyle(CMangaSystem* settings, const CMangaEngine* document, bool force);
    // The dialog for the settings' binarisation: the stored style and lines shown, and on OK the
    // typed line count (when it is a sane number) and the chosen style applied. True on OK.
    bool EditBinarisation(CMangaSystem* settings, const CMangaEngine* document);
};

extern TFormDither* FormDither;

}  // namespace tavu
