// The capture dialog: the live picture of the first video capture device, from which the user takes
// the current frame as a new document. Made once at start; the capture command starts the device
// through it, shows it and stops the device again whatever the user chose.
#pragma once

#include <memory>

#include "image/image_view.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TPaintBox;
class TStatusBar;
class TTimer;
class VideoCapture;
}  // namespace platform

namespace tavu {

class TFormCapture : public platform::TForm {
public:
    TFormCapture();
    ~TFormCapture() override;

    platform::TPaintBox* PaintBox;
    platform::TBitBtn* BitBtn1;
    platform::TBitBtn* BitBtn2;
    platform::TStatusBar* StatusBar;
    platform::TTimer* Timer;

    // The device is connected and frames are taken from it.
    bool capturing = false;
    // At least one frame came since the start: only then is there a picture to take, so OK waits.
    bool frameArrived = false;
    // The newest frame, 32 bits per pixel, top row first, at the device's size.
    CImageView frameImage;

    // Connects the first capture device and sizes the frame to its picture; says so when there is
    // none (capturing then stays false). What an earlier start held is let go first.
    void StartCapture();
    // Stops the stream and lets the device go.
    void StopCapture();
    // Takes the newest frame and shows it, while the dialog is shown.
    void TimerTimer(platform::TObject* sender);

private:
    std::unique_ptr<platform::VideoCapture> device_;
};

TFormCapture& CaptureForm();

}  // namespace tavu
