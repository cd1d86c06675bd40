// Screen recording and desktop capture: File > recording begin and end write an area of the screen
// into an AVI file while the user works, a frame whenever one is due (from the watch timer and the
// idle handler); File > capture the desktop opens the whole desktop as a new document five seconds
// later.
#include <cstdio>
#include <string>

#include "app/main_form.h"
#include "app/main_window_texts.h"
#include "formats/images/date_texts.h"
#include "formats/images/desktop_capture.h"
#include "formats/images/form_movie.h"
#include "image/blt_info.h"
#include "image/time_ms.h"
#include "platform/app_application.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/services_file_dialog.h"
#include "platform/services_screen.h"
#include "support/file_services.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// The main window's members carry a recording from one method to the next: beginning it stores the
// area, reduction and file name and opens the encoder, and a tick then captures, reduces and
// writes one frame if one is due. Stopping takes a last tick while the encoder is still open, then
// removes the idle handler, closes the file and shrinks the frame buffers. The desktop capture
// shares none of this state and runs from a timer of its own.
constexpr uint32_t kPointerKeyColour = 0xFF0000FF;

std::string Fixed2(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void ShowRecordingMessage(TForm* owner, const TLanguageText& text, uint8_t icon) {
    ShowMessageBox(owner, InLanguage(text), icon, kMessageButtonsOk);
}

}  // namespace

// One recording runs at a time: while one does, the test on the flag skips the dialog altogether.
void TMainForm::FileMovieBeginItemClick(TObject*) {
    TFormMovie& movie = MovieForm();
    if (recording || movie.ShowModal() != mrOk) {
        RefreshAfterCommand();
        return;
    }
    TFileDialog dialog;
    dialog.save = true;
    dialog.defaultExt = "avi";
    dialog.filter = "AVI (*.avi)|*.avi";
    dialog.fileName = CurrentDateDigits() + "_" + CurrentTimeDigits();
    int32_t x = 0, y = 0, w = 0, h = 0, fps = 0;
    if (dialog.Execute(this) && movie.GetRecordingArea(&x, &y, &w, &h, &fps)) {
        recordSizeMode = movie.ComboBoxSize->ItemIndex();
        // A list with no choice gives -1, which counts as 0, the unreduced picture.
        if (recordSizeMode < 0 || recordSizeMode > 2) recordSizeMode = 0;
        recordFps = fps;
        recordX0 = x;
        recordY0 = y;
        recordWidth = ReducedSize(w, recordSizeMode);
        recordHeight = ReducedSize(h, recordSizeMode);
        recordFileName = dialog.fileName;
        int32_t code = kAviEncoderOk;
        aviEncoder.SetClock(recordingClock);
        // An area smaller than its reduction gives no picture: refused before a file is made.
        const bool sized = recordWidth >= 1 && recordHeight >= 1 && captureImage.Resize(w, h) &&
                           reducedImage.Resize(recordWidth, recordHeight);
        if (sized && aviEncoder.Open(this, recordFileName, recordWidth, recordHeight, recordFps, 0, &code)) {
            // The handler and the flag are set only once the encoder is open, because a tick
            // writes to it whenever the flag is on.
            Application().SetOnIdle([this](TObject* sender, bool& done) { RecordingIdle(sender, done); });
            recording = true;
        } else {
            ShowRecordingMessage(this, kRecordingNotStarted, kMessageIconWarning);
        }
    }
    RefreshAfterCommand();
}

void TMainForm::FileMovieEndItemClick(TObject*) {
    StopRecording();
    RefreshAfterCommand();
}

void TMainForm::RecordingIdle(TObject*, bool& done) {
    done = false;
    RecordingTick();
}

// The result points at one of the form's own buffers, so it holds good only until the next capture
// or the end of the recording.
CImage32* TMainForm::CaptureRecordingFrame() {
    // Whatever part of the area the desktop does not cover stays black instead of showing the
    // previous frame.
    captureImage.Fill(0xFF000000);
    CopyDesktopInto(&captureImage, recordX0, recordY0);
    TBltInfo32 arrow;
    arrow.mode = 5;
    arrow.keyColor = kPointerKeyColour;
    arrow.opacity = 255;
    // The pointer is in screen coordinates: at x 500 with the area starting at 400 it is drawn at
    // 100. Drawing it before the reduction shrinks it along with the picture.
    captureImage.BltImage(arrow, pointerX - recordX0, pointerY - recordY0, pointerPicture);
    if (recordSizeMode == 1) {
        reducedImage.HalveFrom(captureImage);
        return &reducedImage;
    }
    if (recordSizeMode == 2) {
        reducedImage.QuarterFrom(captureImage);
        return &reducedImage;
    }
    return &captureImage;
}

void TMainForm::RecordingTick() {
    if (!recording) return;
    if (MovieForm().CheckBoxActive->Checked() && !IsApplicationActive()) return;
    if (!aviEncoder.IsFrameDue()) return;
    const TPoint pointer = GetCursorPos();
    pointerX = pointer.x;
    pointerY = pointer.y;
    const auto now = [this] { return recordingClock ? recordingClock() : GetTimeMs(); };
    const uint32_t t0 = now();
    CImage32* frame = CaptureRecordingFrame();
    if (!frame || !aviEncoder.WriteFrame(*frame, false)) return;
    // Share of a frame's time spent on making it: 20 ms at 10 frames a second gives 20 %. Above
    // 100 % the frames take longer than their interval.
    const double load = double(now() - t0) * recordFps * 0.001 * 100;
    const double megabytes = double(GetFileSizeByName(recordFileName)) / 1024 / 1024;
    StatusBar->SetPanelText(0,
                            InLanguage(kRecordingLoad) + Fixed2(load) + " % / " + Fixed2(megabytes) + " MB ");
    // The last tick of a stop comes through here too; without the second test it would show the
    // limit message before the file is closed.
    if (megabytes > recordingLimitMb && !stoppingRecording_) {
        StopRecording();
        ShowRecordingMessage(this, kRecordingLimitReached, kMessageIconInformation);
    }
}

void TMainForm::StopRecording() {
    if (!recording || stoppingRecording_) return;
    stoppingRecording_ = true;
    // This must come before the flag is cleared, or the tick would return at once. It still writes
    // only a frame that is due.
    RecordingTick();
    Application().SetOnIdle(nullptr);
    recording = false;
    // The file is completed at once: nothing is left pending that the interface would wait for.
    const bool written = aviEncoder.Close();
    captureImage.Resize(1, 1);
    reducedImage.Resize(1, 1);
    StatusBar->SetPanelText(0, std::string());
    stoppingRecording_ = false;
    if (!written) ShowRecordingMessage(this, kRecordingNotWritten, kMessageIconWarning);
}

void TMainForm::FileCaptureDesktopItemClick(TObject*) {
    TimerCapture->SetEnabled(true);
    RefreshAfterCommand();
}

void TMainForm::TimerCaptureTimer(TObject*) {
    // Switching the timer off first makes it fire once for each choice of the command.
    TimerCapture->SetEnabled(false);
    CWaitCursorScope wait;
    CImage32 desktop;
    const int32_t w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (w < 1 || h < 1 || !desktop.Resize(w, h)) return;
    desktop.Fill(0xFF000000);
    CopyDesktopInto(&desktop, 0, 0);
    desktop.PixelOp(1, 0xFF000000);
    if (commandHost_) commandHost_->NewDocumentFromImage32(desktop, 600, "");
    ResizeCanvasWindows();
}

}  // namespace tavu
