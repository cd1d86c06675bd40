// The properties dialog of a placed image: name, opacity, resolution, zoom and repetitions, with the
// picture shown over a checkerboard. The opacity slider is drawn on the form itself; releasing it
// writes every setting of the dialog into the active layer's current object as a preview. The object
// panel fills the dialog, keeps the property backup, records the undo step and writes the result; the
// dialog records nothing.
//
// Settings the user did not touch are written back as they were: the zoom and repeat fields show whole
// numbers within their limits, so an object whose values they cannot show exactly keeps them unless the
// user changes the field. The resolution is taken only from 1 to 10000 dpi; OK with another number
// says so and keeps the dialog open.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "platform/forms_form.h"
#include "vector/manga_vector_prop.h"
#include "widgets/multi_track_bar.h"

namespace platform {
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaVector;

class TFormObjectImg : public platform::TForm {
public:
    // Resolutions the dialog accepts.
    static constexpr int32_t kMinDpi = 1;
    static constexpr int32_t kMaxDpi = 10000;

    TFormObjectImg();
    ~TFormObjectImg() override;

    platform::TPaintBox* PaintBoxPreview;
    platform::TLabel* Label1;
    platform::TEdit* EditName;
    platform::TLabel* Label2;
    platform::TPaintBox* PaintBoxAlpha;
    platform::TLabel* LabelAlpha;
    platform::TLabel* Label3;
    platform::TComboBox* ComboBoxDpi;
    platform::TLabel* Label4;
    platform::TLabel* Label5;
    platform::TEdit* EditZoom;
    platform::TUpDown* UpDownZoom;
    platform::TLabel* Label6;
    platform::TLabel* LabelRepeat;
    platform::TLabel* Label7;
    platform::TEdit* EditRepeatX;
    platform::TUpDown* UpDownRepeatX;
    platform::TLabel* Label8;
    platform::TEdit* EditRepeatY;
    platform::TUpDown* UpDownRepeatY;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;

    // Own data.
    bool loading = false;
    // Position of the picture inside the preview, recomputed on every paint.
    int32_t pictureX = 0;
    int32_t pictureY = 0;
    // The preview as drawn at PaintBoxPreview, and the reduced picture of the object that the object
    // panel prepares before it shows the dialog.
    CImage32 preview;
    CImage32 picture;
    // One thumb, 0 to 255, over PaintBoxAlpha's rectangle.
    CMultiTrackBar alphaBar;
    // The object's property block as it was when the dialog opened; the object panel makes and uses it.
    TMangaVectorProp propBackup;

    // Fills the controls from the object.
    void LoadFromObject(const CMangaVector& object);
    // Writes opacity, zoom, repetitions and resolution into prop (not the name).
    void ApplyToProp(TMangaVectorProp& prop);
    // Draws the slider, the checkerboard with the picture and the opacity label.
    void PaintPreview();

    // Handlers.
    void FormCreate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);
    void ComboBoxDpiChange(platform::TObject* sender);
    void BitBtnOkClick(platform::TObject* sender);

    // How the resolution text reads: a number in range, text that is no integer (ignored, as ever), or
    // an integer outside 1 to 10000 (refused).
    enum class DpiText : uint8_t { Valid, NotInteger, OutOfRange };
    static DpiText ParseDpi(const std::string& text, int32_t* dpi);

private:
    // The field values LoadFromObject showed; a field still at its value writes nothing back.
    int loadedZoom_ = 100;
    int loadedRepeatX_ = 1;
    int loadedRepeatY_ = 1;
};

// The one instance, created at program start.
extern TFormObjectImg* FormObjectImg;

}  // namespace tavu
