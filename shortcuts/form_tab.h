// The dialog that chooses which of the ten tool windows the Tab key hides for a moment. It only shows
// and edits ten ticks; the main window's command fills them from its hide flags and reads them back
// after OK.
#pragma once

#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TGroupBox;
}  // namespace platform

namespace tavu {

// The tool windows in the order of the main window's hide flags.
constexpr int kTabWindowCount = 10;

class TFormTab : public platform::TForm {
public:
    TFormTab();
    ~TFormTab() override;

    platform::TGroupBox* GroupBox;
    platform::TCheckBox* CheckBoxNavi;
    platform::TCheckBox* CheckBoxLayer;
    platform::TCheckBox* CheckBoxObject;
    platform::TCheckBox* CheckBoxBrush;
    platform::TCheckBox* CheckBoxBrushControl;
    platform::TCheckBox* CheckBoxColor;
    platform::TCheckBox* CheckBoxPalette;
    platform::TCheckBox* CheckBoxToolbar;
    platform::TCheckBox* CheckBoxControl;
    platform::TCheckBox* CheckBoxAlign;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    // The ten boxes in the order of the hide flags: navigator, layer, object, brush, brush control,
    // colour, palette, tool palette, tool options, snap.
    platform::TCheckBox* Boxes(int index) const;

    void FormActivate(platform::TObject* sender);
};

// The one instance, created at program start.
extern TFormTab* FormTab;

}  // namespace tavu
