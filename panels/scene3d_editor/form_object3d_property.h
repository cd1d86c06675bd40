// The property dialog of one object of the 3D scene editor: its name, colour and position. The
// colour picker writes into the edited object at once, so the editor shows it while the dialog is
// open; the name and the position change only on OK, and Cancel puts colour and position back.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"
#include "support/color_palette.h"

namespace platform {
class TBitBtn;
class TEdit;
class TImage;
class TLabel;
class TPaintBox;
}  // namespace platform

namespace tavu {

class CObject3D;

class TFormObject3DProperty : public platform::TForm {
public:
    TFormObject3DProperty();
    ~TFormObject3DProperty() override;

    platform::TLabel* LabelName;
    platform::TEdit* EditName;
    platform::TLabel* LabelPos;
    platform::TEdit* EditBoxX;
    platform::TEdit* EditBoxY;
    platform::TEdit* EditBoxZ;
    platform::TLabel* LabelCm;
    platform::TLabel* LabelColor;
    platform::TPaintBox* PaintBox;
    platform::TLabel* LabelR;
    platform::TLabel* LabelG;
    platform::TLabel* LabelB;
    // Hidden: they mark where the picker's square and hue strip are drawn.
    platform::TPaintBox* PaintBoxGrad;
    platform::TPaintBox* PaintBoxHue;
    // Hidden pictures of the hue strip (20 x 128) and its marker (5 x 7).
    platform::TImage* ImageHue;
    platform::TImage* ImageHuePos;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;

    CColorPalette FPalette;
    uint32_t FColor = 0xff000000;
    CImageView FPreview;
    // The object the dialog shows; the picker's colour goes into it. Null outside a run.
    CObject3D* target = nullptr;

    void LoadFromObject(CObject3D& object);
    void ApplyColor();
    void DrawColor();

    void FormCreate(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void EditNameKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                       int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                     int y);
    void FormPaint(platform::TObject* sender);
};

extern TFormObject3DProperty* FormObject3DProperty;

}  // namespace tavu
