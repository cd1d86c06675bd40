// The properties dialog of the vector objects that have no dialog of their own (rectangles,
// polygons, ellipses, frames, rectangular frames, strokes and lines): name, opacity, fill colour,
// anti-aliasing, line width with its unit, and corner rounding with its rate. Every change of a
// control is written at once into the object being edited (live preview); the caller keeps a copy
// of its property block, records the undo step from it on OK and puts it back on Cancel.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"
#include "platform/forms_up_down.h"
#include "vector/manga_vector_prop.h"
#include "widgets/multi_track_bar.h"
#include "widgets/unit_size_edit.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaVector;

class TFormObjectProperty : public platform::TForm {
public:
    TFormObjectProperty();
    ~TFormObjectProperty() override;

    platform::TLabel* LabelName;
    platform::TEdit* EditName;
    platform::TLabel* LabelOpaque;
    platform::TPaintBox* PaintBoxAlpha;
    platform::TLabel* LabelAlpha;
    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelColor;
    platform::TCheckBox* CheckBoxAA;
    platform::TGroupBox* GroupBox;
    platform::TLabel* LabelLineWidth;
    platform::TEdit* EditLineWidth;
    platform::TUpDown* UpDownLineWidth;
    platform::TComboBox* ComboBoxWidth;
    platform::TCheckBox* CheckBoxRound;
    platform::TLabel* LabelFillRoundRate;
    platform::TComboBox* ComboBoxFillRound;
    platform::TUpDown* UpDownFillRound;
    platform::TLabel* LabelFillRoundRatePercent;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CUnitSizeEdit lineWidth;
    CImageView swatch;
    uint32_t fillColor = 0xFFFFFFFF;
    CMultiTrackBar alphaBar;
    bool loading = false;
    // The property block as it was when the dialog was loaded; the caller restores it on Cancel.
    TMangaVectorProp backupProp;
    // The object the preview writes into: the one loaded, whatever becomes current meanwhile.
    CMangaVector* target = nullptr;

    // Fills the controls from the object and makes it the preview's target.
    void LoadFromObject(CMangaVector& object);
    // The controls' values into a property block (the name excepted).
    void StoreToProp(TMangaVectorProp& prop);
    void PreviewOnCurrentObject();
    void PaintControls();

    void FormCreate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void PaintBoxMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                           int x, int y);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                       int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                     int y);
    void CheckBoxAAClick(platform::TObject* sender);
    void EditLineWidthKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ComboBoxWidthSelect(platform::TObject* sender);
    void UpDownLineWidthClick(platform::TObject* sender, platform::TUDBtnType button);
    void CheckBoxRoundClick(platform::TObject* sender);
    void ComboBoxFillRoundSelect(platform::TObject* sender);
    void ComboBoxFillRoundKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void UpDownFillRoundMouseDown(platform::TObject* sender, platform::TMouseButton button,
                                  platform::TShiftState shift, int x, int y);

private:
    int32_t Dpi() const;
};

extern TFormObjectProperty* FormObjectProperty;

}  // namespace tavu
