// The settings of a screen recording ("作業画面の録画"): the area of the desktop, the output size (as
// it is, a half or a quarter), the frame rate and whether frames are taken only while the program is
// in front, with a live preview of the area and the pointer's position. Made once at start; the
// values stay for the next recording of the run.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TScrollBar;
class TStatusBar;
class TTimer;
}  // namespace platform

namespace tavu {

class TFormMovie : public platform::TForm {
public:
    TFormMovie();
    ~TFormMovie() override;

    platform::TPaintBox* PaintBox;
    platform::TScrollBar* ScrollBarX;
    platform::TScrollBar* ScrollBarY;
    platform::TGroupBox* GroupBox;
    platform::TLabel* LabelX;
    platform::TEdit* EditX;
    platform::TLabel* LabelY;
    platform::TEdit* EditY;
    platform::TLabel* LabelWidth;
    platform::TEdit* EditWidth;
    platform::TLabel* LabelHeight;
    platform::TEdit* EditHeight;
    platform::TComboBox* ComboBoxSize;
    platform::TComboBox* ComboBoxFps;
    platform::TLabel* LabelFps;
    platform::TCheckBox* CheckBoxActive;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TStatusBar* StatusBar;
    platform::TTimer* Timer;

    // The area at the chosen reduction, and the picture drawn into the dialog (the paint box's size).
    CImageView previewImage;
    CImageView displayBuffer;
    // X and Y as last read, for the pointer readout.
    int32_t lastX = 0;
    int32_t lastY = 0;

    // The area and the frame rate typed in: false when a text is not a whole number. The rate is
    // held to 1 .. 60, width and height to at least 1.
    bool GetRecordingArea(int32_t* x, int32_t* y, int32_t* width, int32_t* height, int32_t* framesPerSecond);
    void CapturePreview();
    void DrawPreview();

    void FormCreate(platform::TObject* sender);
    void FormShow(platform::TObject* sender);
    void FormHide(platform::TObject* sender);
    void FormActivate(platform::TObject* sender);
    void TimerTimer(platform::TObject* sender);
};

// The dialog made at start (made here when the program did not).
TFormMovie& MovieForm();

}  // namespace tavu
